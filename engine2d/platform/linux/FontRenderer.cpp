/*
 * Finds a font file for a font name and draws UTF-8 text with FreeType into an RGBA buffer. create
 * turns the name into a path through fontFileFor: a name in the table goes to one of the system
 * faces, any other name to an installed font, and if that fails the fallback name and then the
 * plain system face are tried. The face is opened at one pixel size and shared through
 * process-wide caches that live until exit. measure and draw both go through Faces::layout, which
 * decodes the text and picks each glyph from the primary face or the CJK face. layout then wraps
 * the glyphs into lines, and draw blends their coverage into the buffer.
 */
#include "engine2d/platform/FontRenderer.h"

#include "engine2d/platform/Report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

namespace engine2d {

namespace {

    // One face of this system, as fontconfig knows it, and where its Debian
    // package puts the file.
    struct SystemFace {
        // Compared case-insensitively with every family fontconfig gives for the match.
        const char* family;
        // Weighed against the match: a weight of FC_WEIGHT_BOLD or more counts as bold.
        bool bold;
        // Used only when fontconfig gives no acceptable match and this file is readable.
        const char* packageFile;
    };

    const SystemFace kSans { "DejaVu Sans", false, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" };
    const SystemFace kSansBold { "DejaVu Sans", true,
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" };
    const SystemFace kCjk { "WenQuanYi Micro Hei", false, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" };

    // The platform font names the game asks for; "Helvetica-Bold" is its bold
    // system font.
    struct NamedFont {
        const char* platformName;
        const SystemFace* face;
    };

    // Looked up by exact, case-sensitive name in resolveName; a name found here never reaches
    // locateInstalled, even when a font of that name is installed.
    const NamedFont kFontNames[] = {
        { "Helvetica", &kSans },
        { "Helvetica-Bold", &kSansBold },
        { "Arial", &kSans },
        { "Arial Rounded MT Bold", &kSansBold },
        { "Marker Felt", &kSans },
        { "MarkerFelt-Wide", &kSansBold },
    };

    // Resolved through kFontNames like any other name, so it ends at the bold sans face.
    const char* const kFallbackName = "MarkerFelt-Wide";
    const SystemFace& kSystemFace = kSans;

    // Readable by this process; a null path counts as missing.
    bool fileExists(const char* path) { return path && access(path, R_OK) == 0; }

    // One pattern can hold several values for one object (a family with names in several
    // languages), so indexes are tried until fontconfig reports no more.
    bool patternHasString(FcPattern* pattern, const char* object, const char* wanted, bool ignoreCase)
    {
        FcChar8* value = nullptr;
        for (int i = 0; FcPatternGetString(pattern, object, i, &value) == FcResultMatch; ++i) {
            const char* text = reinterpret_cast<const char*>(value);
            if (ignoreCase ? strcasecmp(text, wanted) == 0 : std::strcmp(text, wanted) == 0) {
                return true;
            }
        }
        return false;
    }

    // Empty when the match names no file or the file cannot be read, so callers go on to their
    // next fallback.
    std::string fileOf(FcPattern* pattern)
    {
        FcChar8* file = nullptr;
        if (FcPatternGetString(pattern, FC_FILE, 0, &file) != FcResultMatch) {
            return {};
        }
        const char* path = reinterpret_cast<const char*>(file);
        return fileExists(path) ? path : std::string();
    }

    // fontconfig is started on first use and shut down when the process ends,
    // so that its configuration is not left behind as a leak.
    void startFontconfig()
    {
        // Constructed once, on the first call, and destroyed with the other statics at exit.
        struct Session {
            Session() { FcInit(); }
            ~Session() { FcFini(); }
        };
        static Session session;
    }

    // fontconfig always answers with some font; the answer counts only when it
    // is the family asked for, in the weight asked for.
    std::string locate(const SystemFace& face)
    {
        startFontconfig();
        std::string path;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.family));
        // Weight, slant and width are pinned so that the answer is the plain upright face and not
        // an italic or condensed one.
        FcPatternAddInteger(pattern, FC_WEIGHT, face.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
        // Both substitutions must run before FcFontMatch so that the configuration's defaults fill
        // the pattern.
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            int weight = 0;
            // The weight stays 0 when the match has none, which counts as not bold.
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            // For the bold face, a match of weight 200 passes, while one of weight 80 is refused
            // and the package file is tried instead.
            if (patternHasString(match, FC_FAMILY, face.family, true)
                && (weight >= FC_WEIGHT_BOLD) == face.bold) {
                path = fileOf(match);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        if (path.empty() && fileExists(face.packageFile)) {
            path = face.packageFile;
        }
        return path;
    }

    // An installed font known by the name given: a family (its regular face where
    // there is one), or one face by its full or PostScript name.
    std::string locateInstalled(const char* name)
    {
        startFontconfig();
        std::string path;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            // Case-sensitive here, unlike locate.
            if (patternHasString(match, FC_FAMILY, name, false)) {
                path = fileOf(match);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        if (!path.empty()) {
            return path;
        }

        // Second pass: an empty pattern lists every installed font. The first one whose full or
        // PostScript name is exactly the name given, and whose file is readable, wins.
        FcPattern* all = FcPatternCreate();
        FcObjectSet* objects = FcObjectSetBuild(FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_FILE, nullptr);
        if (FcFontSet* fonts = FcFontList(nullptr, all, objects)) {
            for (int i = 0; i < fonts->nfont && path.empty(); ++i) {
                FcPattern* font = fonts->fonts[i];
                if (patternHasString(font, FC_FULLNAME, name, false)
                    || patternHasString(font, FC_POSTSCRIPT_NAME, name, false)) {
                    path = fileOf(font);
                }
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(all);
        return path;
    }

    std::string resolveName(const char* name)
    {
        for (const NamedFont& entry : kFontNames) {
            if (std::strcmp(entry.platformName, name) == 0) {
                return locate(*entry.face);
            }
        }
        return locateInstalled(name);
    }

    // Resolutions are remembered: fontconfig searches take milliseconds and
    // labels are redrawn often.
    std::string cachedResolution(const char* name)
    {
        // Failed resolutions are kept too, as empty paths, so an unknown name is searched only
        // once. Nothing is ever removed.
        static std::map<std::string, std::string> resolved;
        auto found = resolved.find(name);
        if (found != resolved.end()) {
            return found->second;
        }
        std::string path = resolveName(name);
        resolved.emplace(name, path);
        return path;
    }

    FT_Library library()
    {
        struct Library {
            FT_Library handle = nullptr;
            Library()
            {
                // A failed start leaves a null handle, which sharedFace checks, so no face is ever
                // opened.
                if (FT_Init_FreeType(&handle) != 0) {
                    report("fonts: FreeType could not be started");
                    handle = nullptr;
                }
            }
            ~Library()
            {
                if (handle) {
                    FT_Done_FreeType(handle);
                }
            }
        };
        static Library shared;
        return shared.handle;
    }

    FT_Face openFace(const std::string& path, int pixelSize)
    {
        FT_Face face = nullptr;
        // Face index 0: for a collection file, only its first face is used.
        if (FT_New_Face(library(), path.c_str(), 0, &face) != 0) {
            report("fonts: %s: not a readable font file", path.c_str());
            return nullptr;
        }
        // A width of 0 makes the width follow the height.
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            report("fonts: %s: no size %d", path.c_str(), pixelSize);
            FT_Done_Face(face);
            return nullptr;
        }
        return face;
    }

    // Faces stay open for the rest of the process, one per file and pixel size:
    // opening a face costs more than drawing a whole label, and the game draws
    // its labels in a handful of fonts and sizes.
    FT_Face sharedFace(const std::string& path, int pixelSize)
    {
        // An empty path, such as a resolution that found nothing, never reaches FreeType.
        if (path.empty() || !library()) {
            return nullptr;
        }
        struct OpenFaces {
            std::map<std::pair<std::string, int>, FT_Face> open;
            ~OpenFaces()
            {
                for (auto& entry : open) {
                    FT_Done_Face(entry.second);
                }
            }
        };
        // Made after the library, so it is closed before the library is.
        static OpenFaces faces;
        auto key = std::make_pair(path, pixelSize);
        auto found = faces.open.find(key);
        if (found != faces.open.end()) {
            return found->second;
        }
        FT_Face face = openFace(path, pixelSize);
        if (face) {
            // Failed opens are not cached, so a later call tries again and reports again.
            faces.open.emplace(std::move(key), face);
        }
        return face;
    }

    char32_t nextCodepoint(std::string_view text, size_t& index)
    {
        // Needs index < text.size(). For "é" (0xC3 0xA9) the lead gives extra 1 and code 3, then
        // (3 << 6) | 0x29 = 0xE9. A bad lead consumes one byte. A bad continuation byte is left
        // unread, so it is decoded as the next lead.
        unsigned char lead = static_cast<unsigned char>(text[index++]);
        int extra = lead < 0x80   ? 0
            : (lead >> 5) == 0x6  ? 1
            : (lead >> 4) == 0xE  ? 2
            : (lead >> 3) == 0x1E ? 3
                                  : -1;
        if (extra < 0) {
            return 0xFFFD;
        }
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int i = 0; i < extra; ++i) {
            if (index >= text.size() || (static_cast<unsigned char>(text[index]) & 0xC0) != 0x80) {
                return 0xFFFD;
            }
            code = (code << 6) | (static_cast<unsigned char>(text[index++]) & 0x3F);
        }
        return code;
    }

    // 0x3000 is the ideographic space, which full-width text uses.
    bool isSpace(char32_t code) { return code == ' ' || code == '\t' || code == 0x3000; }

    // Chinese and Japanese text has no spaces: a line may break after any of
    // these characters.
    bool breaksAfter(char32_t code)
    {
        // The ranges cover the CJK radicals through the unified ideographs, the compatibility
        // ideographs, and the halfwidth and fullwidth forms.
        return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF)
            || (code >= 0xFF00 && code <= 0xFFEF);
    }

} // namespace

// The faces a renderer draws with; shared, so not closed with it.
struct FontRenderer::Faces {
    FT_Face primary = nullptr;
    FT_Face cjk = nullptr;
    // The CJK face is sought once per renderer, at the size of the first glyph that needs it. Its
    // file is located once per process, through the static below, and cjk stays null if none is
    // found.
    bool cjkTried = false;

    struct Glyph {
        char32_t code;
        FT_Face face;
        FT_UInt index;
        // Rounded from FreeType's 26.6 fixed point to whole pixels.
        int advance; // pixels
    };
    struct Line {
        std::vector<Glyph> glyphs;
        int width = 0;
    };

    // Recomputed from the glyphs after a wrap moves some of them to the next line.
    static int widthOf(const Line& line)
    {
        int width = 0;
        for (const Glyph& glyph : line.glyphs) {
            width += glyph.advance;
        }
        return width;
    }

    Glyph glyphFor(char32_t code, int pixelSize)
    {
        FT_Face face = primary;
        // Index 0 is the missing glyph. Only non-ASCII codes fall back to the CJK face; an ASCII
        // code keeps the missing glyph of the primary face.
        FT_UInt index = FT_Get_Char_Index(primary, code);
        if (index == 0 && code >= 0x80) {
            if (!cjkTried) {
                cjkTried = true;
                static const std::string cjkFile = locate(kCjk);
                cjk = sharedFace(cjkFile, pixelSize);
            }
            if (cjk) {
                if (FT_UInt cjkIndex = FT_Get_Char_Index(cjk, code)) {
                    face = cjk;
                    index = cjkIndex;
                }
            }
        }
        int advance = 0;
        // A glyph that fails to load stays in the line, with an advance of 0.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
            // Adding 32 rounds to the nearest pixel: an advance of 650/64 becomes 682 >> 6 = 10.
            advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
        }
        return { code, face, index, advance };
    }

    // Breaks the text at "\n" and wraps each paragraph at maxWidth (no limit
    // when 0 or less). A wrap happens at the last space or CJK character before
    // the character that does not fit, else right before it; spaces at a wrap
    // are dropped. Every line holds at least one character, so wrapping always
    // makes progress.
    std::vector<Line> layout(std::string_view text, int maxWidth, int pixelSize)
    {
        // Starts with one empty line, so empty text still gives one line of width 0.
        std::vector<Line> lines(1);
        size_t breakAt = 0; // glyphs on the current line up to its last break opportunity
        size_t index = 0;
        while (index < text.size()) {
            char32_t code = nextCodepoint(text, index);
            if (code == '\n') {
                lines.emplace_back();
                breakAt = 0;
                continue;
            }
            // Skipped, so "\r\n" breaks a line once.
            if (code == '\r') {
                continue;
            }
            Glyph glyph = glyphFor(code, pixelSize);
            Line& line = lines.back();
            // A space never starts a wrap, so trailing spaces may run past maxWidth until the next
            // visible character. A line that is still empty accepts any glyph, however wide.
            if (maxWidth > 0 && !isSpace(code) && !line.glyphs.empty()
                && line.width + glyph.advance > maxWidth) {
                // In "ab cd" breakAt is 3, just after the space. When "e" does not fit, "cd" moves
                // down, "ab " is trimmed to "ab", and "e" joins "cd". With no break opportunity,
                // keep is the whole line, so the glyph starts a new line alone.
                size_t keep = breakAt > 0 ? breakAt : line.glyphs.size();
                Line next;
                next.glyphs.assign(line.glyphs.begin() + keep, line.glyphs.end());
                line.glyphs.resize(keep);
                while (!line.glyphs.empty() && isSpace(line.glyphs.back().code)) {
                    line.glyphs.pop_back();
                }
                line.width = widthOf(line);
                next.width = widthOf(next);
                lines.push_back(std::move(next));
                // The glyphs moved down lie after the last break opportunity, so the new line has
                // none yet.
                breakAt = 0;
            }
            // Taken again because push_back above may have moved the lines.
            Line& current = lines.back();
            current.glyphs.push_back(glyph);
            current.width += glyph.advance;
            if (isSpace(code) || breaksAfter(code)) {
                breakAt = current.glyphs.size();
            }
        }
        return lines;
    }
};

FontRenderer::FontRenderer(std::unique_ptr<Faces> faces, int pixelSize)
    : m_faces(std::move(faces))
    , m_pixelSize(pixelSize)
{
    // create refuses a null primary face, so this is never null. Adding 63 rounds the 26.6 metrics
    // up to whole pixels.
    const FT_Size_Metrics& metrics = m_faces->primary->size->metrics;
    m_lineHeight = static_cast<int>((metrics.height + 63) >> 6);
    m_ascender = static_cast<int>((metrics.ascender + 63) >> 6);
}

FontRenderer::~FontRenderer() = default;

std::string FontRenderer::fontFileFor(const char* fontName)
{
    std::string path = fontName ? cachedResolution(fontName) : std::string();
    if (path.empty()) {
        path = cachedResolution(kFallbackName);
    }
    if (path.empty()) {
        path = locate(kSystemFace);
    }
    return path;
}

std::unique_ptr<FontRenderer> FontRenderer::create(const char* fontName, int pixelSize)
{
    // A size below one pixel makes no renderer.
    if (pixelSize < 1) {
        return nullptr;
    }
    std::string path = fontFileFor(fontName);
    if (path.empty()) {
        report("fonts: no font file for \"%s\" nor any fallback", fontName ? fontName : "");
        return nullptr;
    }
    auto faces = std::make_unique<Faces>();
    // Borrowed from the shared cache, so destroying the renderer does not close it.
    faces->primary = sharedFace(path, pixelSize);
    if (!faces->primary) {
        return nullptr;
    }
    return std::unique_ptr<FontRenderer>(new FontRenderer(std::move(faces), pixelSize));
}

TextSize FontRenderer::measure(std::string_view text, int maxWidth, int maxHeight) const
{
    auto lines = m_faces->layout(text, maxWidth, m_pixelSize);
    size_t count = lines.size();
    // With a maxHeight of 50 and lines of 16, three lines count. At least one line counts even
    // when maxHeight is smaller than a line, and never more lines than exist. A maxHeight of 0 or
    // less counts every line.
    if (maxHeight > 0) {
        count = std::clamp<size_t>(static_cast<size_t>(maxHeight / m_lineHeight), 1, count);
    }
    TextSize size;
    for (size_t i = 0; i < count; ++i) {
        size.width = std::max(size.width, lines[i].width);
    }
    size.height = static_cast<int>(count) * m_lineHeight;
    return size;
}

void FontRenderer::draw(std::string_view text, unsigned char* rgba, int bufferWidth, int bufferHeight,
    int rectTop, int rectWidth, TextAlignment alignment) const
{
    // Wrapped just as measure wraps with maxWidth equal to rectWidth, so a measured size matches
    // what is drawn.
    auto lines = m_faces->layout(text, rectWidth, m_pixelSize);
    int top = rectTop;
    for (const Faces::Line& line : lines) {
        // Lines below the buffer end the drawing. Lines above it are not skipped but clipped row
        // by row.
        if (top >= bufferHeight) {
            break;
        }
        int penX = 0;
        if (alignment == TextAlignment::Center) {
            // A line of 37 in a width of 100 starts at 31. A line wider than the rectangle gets a
            // negative start and is clipped on the left.
            penX = (rectWidth - line.width) / 2;
        } else if (alignment == TextAlignment::Right) {
            penX = rectWidth - line.width;
        }
        int baseline = top + m_ascender;
        for (const Faces::Glyph& glyph : line.glyphs) {
            // Rendering replaces the face's glyph slot, so the bitmap is read before the next
            // glyph loads.
            if (FT_Load_Glyph(glyph.face, glyph.index, FT_LOAD_RENDER) == 0) {
                const FT_Bitmap& bitmap = glyph.face->glyph->bitmap;
                int left = penX + glyph.face->glyph->bitmap_left;
                int y0 = baseline - glyph.face->glyph->bitmap_top;
                // Only 8-bit gray bitmaps are drawn; any other kind leaves a gap of its advance.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    for (unsigned row = 0; row < bitmap.rows; ++row) {
                        int y = y0 + static_cast<int>(row);
                        if (y < 0 || y >= bufferHeight) {
                            continue;
                        }
                        for (unsigned column = 0; column < bitmap.width; ++column) {
                            int x = left + static_cast<int>(column);
                            if (x < 0 || x >= bufferWidth) {
                                continue;
                            }
                            unsigned coverage = bitmap.buffer[row * bitmap.pitch + column];
                            unsigned char* pixel = rgba + (size_t(y) * bufferWidth + x) * 4;
                            // Coverage is blended over the existing alpha: coverage 128 over 100
                            // gives 128 + 100 * 127 / 255 = 177. All four bytes take that value,
                            // so the text is white with its colour equal to its alpha.
                            unsigned alpha = coverage + pixel[3] * (255 - coverage) / 255;
                            std::memset(pixel, static_cast<int>(alpha), 4);
                        }
                    }
                }
            }
            // The pen moves even when a glyph could not be rendered, so the following glyphs keep
            // their places.
            penX += glyph.advance;
        }
        top += m_lineHeight;
    }
}

} // namespace engine2d
