// Text drawing for system-font labels: FreeType faces found through
// fontconfig, and the table that maps the platform font names the game asks
// for to the fonts of this system.
//
// A name from the table ("Helvetica", "Arial", "Arial Rounded MT Bold",
// "MarkerFelt-Wide", ...) stands for a DejaVu face; any other name is looked up
// among the installed fonts by family, full or PostScript name; a name found
// nowhere falls back to the face of "MarkerFelt-Wide", and that to the system
// face. Characters the face lacks (Chinese, Japanese) are drawn from a CJK face.
// Font files are located through fontconfig, with the font packages' folders
// as a second place to look.
//
// Text is laid out in whole pixels: lines of the font's line height, broken at
// "\n" and wrapped at word boundaries (between CJK characters too; a word wider
// than the limit is broken between characters). Drawing writes white text on
// the transparent background with premultiplied alpha: each pixel's colour
// bytes equal its alpha.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine2d {

enum class TextAlignment { Left, Center, Right };

struct TextSize {
    int width = 0;
    int height = 0;
};

class FontRenderer {
public:
    // The face for a platform font name at a size in pixels, after the
    // fallbacks above; null when no font file can be found or the size is
    // below 1.
    static std::unique_ptr<FontRenderer> create(const char* fontName, int pixelSize);

    // The font file a platform font name resolves to, after the fallbacks;
    // empty when there is none.
    static std::string fontFileFor(const char* fontName);

    ~FontRenderer();
    FontRenderer(const FontRenderer&) = delete;
    FontRenderer& operator=(const FontRenderer&) = delete;

    int lineHeight() const { return m_lineHeight; }

    // The size of a text wrapped at maxWidth; only the lines that fit in
    // maxHeight count, though always the first. A limit of 0 or less means
    // none.
    TextSize measure(std::string_view text, int maxWidth, int maxHeight) const;

    // Draws the text wrapped at rectWidth, its lines aligned within rectWidth,
    // the first line's top at rectTop, into an RGBA buffer of bufferWidth x
    // bufferHeight pixels (rows top down). Whatever falls outside is clipped.
    void draw(std::string_view text, unsigned char* rgba, int bufferWidth, int bufferHeight, int rectTop,
        int rectWidth, TextAlignment alignment) const;

private:
    struct Faces;
    FontRenderer(std::unique_ptr<Faces> faces, int pixelSize);

    std::unique_ptr<Faces> m_faces;
    int m_pixelSize;
    int m_lineHeight = 0;
    int m_ascender = 0;
};

} // namespace engine2d
