/*
 * Renders the requested characters with FreeType and packs them into one white RGBA page, plus a
 * text description of each glyph's place and metrics. renderBitmapFont decodes the UTF-8 character
 * list and copies each glyph's coverage while the face is open. It then frees FreeType,
 * shelf-packs the glyphs, fills the page and formats the description. writeBitmapFont calls it and
 * stores the page as PNG beside the description file. Failures go through fail, which reports one
 * line and returns false.
 */
#include "assets/writers/BitmapFontWriter.h"

#include "assets/writers/ByteWriter.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/Report.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <sstream>
#include <vector>

namespace assets {

namespace {

    // One rendered glyph: its metrics in whole pixels, its coverage row by row with no padding,
    // and its place in the page once packed.
    struct Glyph {
        char32_t code = 0;
        int width = 0;
        int height = 0;
        int left = 0; // pen to the glyph's left edge
        int top = 0; // baseline to the glyph's top edge
        int advance = 0;
        std::vector<unsigned char> coverage;
        int x = 0; // place in the page
        int y = 0;
    };

    std::u32string decodeUtf8(const std::string& text)
    {
        std::u32string codes;
        for (size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            // The sequence length comes from the lead byte. For example, é is C3 A9: the length is
            // 2, the lead keeps 0xFF >> 3 = 0x1F of its bits to give 3, and 3 << 6 | 0x29 = 0xE9.
            const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
            // A sequence cut off at the end of the text is decoded from whatever bytes remain.
            for (int k = 1; k < length && i + k < text.size(); ++k) {
                code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            }
            codes.push_back(code);
            i += length;
        }
        return codes;
    }

    bool fail(const char* what, const std::string& detail)
    {
        engine2d::report("bitmap font: %s %s", what, detail.c_str());
        return false;
    }

    std::string folderOf(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        // The trailing slash is kept so a file name can be appended directly. With no slash the
        // result is empty, and the page path stays relative.
        return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    }

} // namespace

bool renderBitmapFont(const BitmapFontOptions& options, BitmapFont& font)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return fail("FreeType could not be started for", options.fontFile);
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, options.fontFile.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return fail("cannot read the font", options.fontFile);
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(options.pixelSize));
    // Size metrics are 26.6 fixed point; shifting right by 6 gives whole pixels.
    const int lineHeight = static_cast<int>(face->size->metrics.height >> 6);
    const int base = static_cast<int>(face->size->metrics.ascender >> 6);

    std::vector<Glyph> glyphs;
    for (char32_t code : decodeUtf8(options.characters)) {
        // Index 0 means the face lacks the character, so it is left out of both the page and the
        // description.
        if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph glyph;
        glyph.code = code;
        glyph.width = static_cast<int>(slot->bitmap.width);
        glyph.height = static_cast<int>(slot->bitmap.rows);
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = static_cast<int>(slot->advance.x >> 6);
        for (int row = 0; row < glyph.height; ++row) {
            // Rows are copied by pitch, which can exceed the width, so the coverage ends up
            // tightly packed, width by height.
            const unsigned char* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
            glyph.coverage.insert(glyph.coverage.end(), line, line + glyph.width);
        }
        glyphs.push_back(std::move(glyph));
    }
    // The face is freed before packing, which is why each glyph's coverage had to be copied out of
    // the slot.
    FT_Done_Face(face);
    FT_Done_FreeType(library);

    // Shelves of glyphs in a page of 256 pixels' width, as high as needed.
    const int pageWidth = 256;
    int x = options.spacing;
    int y = options.spacing;
    int shelf = 0;
    for (Glyph& glyph : glyphs) {
        // A new shelf starts when the glyph and its spacing would pass the right edge. With
        // spacing 1 and glyphs 10 pixels wide, 23 fit on each shelf.
        if (x + glyph.width + options.spacing > pageWidth) {
            x = options.spacing;
            y += shelf + options.spacing;
            shelf = 0;
        }
        glyph.x = x;
        glyph.y = y;
        x += glyph.width + options.spacing;
        shelf = std::max(shelf, glyph.height);
    }
    // The page is at least one pixel high even when no glyph was rendered.
    const int pageHeight = std::max(1, y + shelf + options.spacing);

    font.pageWidth = pageWidth;
    font.pageHeight = pageHeight;
    font.pagePixels.assign(static_cast<size_t>(pageWidth) * pageHeight * 4, 0);
    for (const Glyph& glyph : glyphs) {
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                unsigned char* pixel
                    = &font.pagePixels[(static_cast<size_t>(glyph.y + row) * pageWidth + glyph.x + column)
                        * 4];
                // Every pixel is white, so the glyph's shape lives only in alpha and its colour
                // can come from tinting.
                pixel[0] = pixel[1] = pixel[2] = 255;
                pixel[3] = glyph.coverage[static_cast<size_t>(row) * glyph.width + column];
            }
        }
    }

    std::ostringstream out;
    out << "info face=\"velorin\" size=" << options.pixelSize
        << " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing="
        << options.spacing << ',' << options.spacing << '\n';
    out << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << pageWidth
        << " scaleH=" << pageHeight << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << options.pageFile << "\"\n";
    out << "chars count=" << glyphs.size() << '\n';
    for (const Glyph& glyph : glyphs) {
        // yoffset is the distance from the line's top to the glyph's top: a base of 12 and a glyph
        // top of 9 give 3.
        out << "char id=" << static_cast<unsigned long>(glyph.code) << " x=" << glyph.x << " y=" << glyph.y
            << " width=" << glyph.width << " height=" << glyph.height << " xoffset=" << glyph.left
            << " yoffset=" << base - glyph.top << " xadvance=" << glyph.advance << " page=0 chnl=0\n";
    }
    out << "kernings count=0\n";
    font.description = out.str();
    return true;
}

bool writeBitmapFont(const BitmapFontOptions& options)
{
    BitmapFont font;
    if (!renderBitmapFont(options, font)) {
        return false;
    }
    const std::string pagePath = folderOf(options.fntPath) + options.pageFile;
    if (!engine2d::ImageCodec::encodePng(pagePath, font.pageWidth, font.pageHeight, font.pagePixels.data())) {
        return fail("cannot write the page", pagePath);
    }
    if (!writeBytes(
            options.fntPath, std::vector<std::uint8_t>(font.description.begin(), font.description.end()))) {
        return fail("cannot write", options.fntPath);
    }
    return true;
}

} // namespace assets
