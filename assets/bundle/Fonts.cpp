#include "assets/bundle/Bundle.h"

#include "assets/bundle/Canvas.h"
#include "assets/bundle/Layouts.h"
#include "assets/writers/BitmapFontWriter.h"
#include "engine2d/platform/FontRenderer.h"

#include <utility>
#include <vector>

namespace assets {

namespace {

    // Printable ASCII: the layouts' labels are written in English, and the
    // fallback font must hold every character a label may show.
    std::string printableAscii()
    {
        std::string characters;
        for (char c = 0x20; c < 0x7f; ++c) {
            characters += c;
        }
        return characters;
    }

    using Variants = std::vector<std::pair<const char*, double>>;

    // Each variant is the description with that suffix, its pixels per point.
    void writeFont(Output& out, const std::string& stem, double points, const Variants& variants)
    {
        const std::string fontFile = engine2d::FontRenderer::fontFileFor("Arial Rounded MT Bold");
        for (const auto& [suffix, scale] : variants) {
            BitmapFontOptions options;
            options.fontFile = fontFile;
            options.pixelSize = static_cast<int>(points * scale);
            options.characters = printableAscii();
            options.pageFile = stem + suffix + ".png";
            BitmapFont font;
            if (!renderBitmapFont(options, font)) {
                out.fail("cannot render the font \"" + stem + suffix + ".fnt\" from \"" + fontFile + "\"");
                return;
            }
            out.write(stem + suffix + ".fnt", font.description);
            out.write(options.pageFile, pngBytes(font.pageWidth, font.pageHeight, font.pagePixels));
        }
    }

} // namespace

void writeFonts(Output& out)
{
    // The layout reader's stand-in for a label font it cannot load, and the
    // font of the layouts' own titles.
    // The plain description serves standard-density devices; the retina
    // ones read their own at two pixels per point (the tablet's art twice
    // the phone's points).
    writeFont(out, "missing-font", 16, { { "", 1 }, { "-hd", 2 }, { "-ipadhd", 4 } });
    // The phone's titles, and the tablet's at twice their points: the
    // tablet reads the plain description at standard density.
    writeFont(out, kCaptionFont, 20, { { "", 1 }, { "-hd", 2 } });
    writeFont(out, kTabletCaptionFont, 40, { { "", 1 }, { "-ipadhd", 2 } });
}

} // namespace assets
