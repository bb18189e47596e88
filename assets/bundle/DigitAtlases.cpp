#include "assets/bundle/Bundle.h"

#include "assets/bundle/Shapes.h"
#include "assets/bundle/Sheets.h"

namespace assets {

namespace {

    struct Atlas {
        const char* name;
        double phoneWidth, phoneHeight, tabletWidth, tabletHeight;
        const char* glyphs; // in cell order, from the atlas's first character
        Colour colour;
        // The letters' size on the tablet where it is not drawn from the
        // cell's height (0): a cell far taller than wide leaves a digit of
        // its height's size no room for its outline.
        double tabletSize = 0;
    };

    // The letters' size against the cell's height.
    constexpr double kGlyphShare = 0.85;

    const Atlas kAtlases[] = {
        { "prizenum.png", 24, 24, 34, 39, "0123456789", { 1, 0.85, 0.2, 1 } },
        { "baoshiyu_shuzi_02.png", 14, 15, 25, 27, "0123456789", { 0.6, 1, 0.8, 1 } },
        { "baoshiyu_shuzi_01.png", 12, 22, 22, 36, "0123456789", { 0.6, 1, 0.8, 1 } },
        { "ui_level_shuzi.png", 38, 45, 65, 77, "0123456789", { 1, 0.9, 0.3, 1 } },
        { "ui_number_time.png", 14, 15, 25, 27, "0123456789", { 1, 1, 1, 1 } },
        { "fonts_laser_num.png", 11, 16, 14, 17, "0123456789", { 0.5, 0.9, 1, 1 } },
        // The coin counter sits in the purse, whose tablet art is the phone's
        // doubled: so are its digits.
        { "ui_text_01.png", 13, 20, 26, 40, "0123456789", { 1, 0.95, 0.6, 1 } },
        { "ui_text_03.png", 13, 20, 21, 31, "0123456789", { 1, 1, 1, 1 } },
        // The shop's prices and the coins and gems held: as wide as the
        // coins' cells below, for the same reason.
        { "ui_shop_num_01.png", 11, 15, 20, 23, "./0123456789", { 1, 1, 1, 1 } },
        // The jackpot's rolling digits fill the places they roll in.
        { "ui_shop_num_02.png", 9, 12, 16, 20, "0123456789", { 1, 0.85, 0.2, 1 } },
        { "ui_shop_num_03.png", 15, 21, 35, 34, "0123456789", { 1, 1, 1, 1 } },
        // The coins in a pack: cells wide enough for the digits' outline to
        // leave them readable at one pixel a point.
        { "ui_shop_num_04.png", 11, 15, 15, 20, "0123456789", { 1, 1, 1, 1 } },
        // No tablet cell is given for the two-player counters: the phone's doubled.
        { "ui_text_2p_01.png", 16, 23, 32, 46, "0123456789", { 1, 1, 1, 1 } },
        { "ui_text_2p_02.png", 17, 23, 34, 46, "0123456789", { 1, 0.9, 0.3, 1 } },
        // The achievement card's score: the tablet's digits as large as the
        // cell's width lets them, near twice the phone's, as the card is.
        { "shuzi_ach.png", 20, 13, 20, 54, "0123456789", { 1, 0.9, 0.3, 1 }, 19 },
        // The gold "6" cell of 11 x 15 reads the same art one point taller: the
        // cells are drawn 15 high so both fit.
        { "jiangli_shuzhi_01.png", 11, 15, 18, 28, "0123456789", { 1, 0.85, 0.2, 1 } },
        { "jiangli_shuzhi_02.png", 9, 12, 14, 23, "0123456789", { 1, 1, 1, 1 } },
        { "jiangli_shuzhi_03_1.png", 9, 12, 16, 23, "0123456789", { 1, 1, 1, 1 } },
        { "jiangli_shuzhi_03_2.png", 9, 12, 16, 23, "0123456789", { 0.7, 0.9, 1, 1 } },
        { "numFreeCannon.png", 23, 27, 46, 55, "0123456789", { 1, 0.6, 0.2, 1 } },
    };

    std::vector<std::uint8_t> drawAtlas(const Atlas& atlas, double cellWidth, double cellHeight, double size)
    {
        const int cells = static_cast<int>(std::string(atlas.glyphs).size());
        Canvas canvas(static_cast<int>(cellWidth * 2) * cells, static_cast<int>(cellHeight * 2), 2);
        for (int i = 0; i < cells; ++i) {
            // Each glyph stays inside its own cell, whole-pixel aligned.
            const double x = static_cast<int>(cellWidth * 2) * i / 2.0;
            words(canvas.cr(), std::string(1, atlas.glyphs[i]), x + cellWidth / 2, cellHeight / 2, cellWidth,
                size, atlas.colour);
        }
        return canvas.png();
    }

} // namespace

void writeDigitAtlases(Output& out)
{
    for (const Atlas& atlas : kAtlases) {
        out.write(withSuffix(atlas.name, "-hd"),
            drawAtlas(atlas, atlas.phoneWidth, atlas.phoneHeight, atlas.phoneHeight * kGlyphShare));
        const double tabletSize = atlas.tabletSize > 0 ? atlas.tabletSize : atlas.tabletHeight * kGlyphShare;
        out.write(withSuffix(atlas.name, "-ipadhd"),
            drawAtlas(atlas, atlas.tabletWidth, atlas.tabletHeight, tabletSize));
    }
}

} // namespace assets
