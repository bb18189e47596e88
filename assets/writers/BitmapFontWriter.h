// Writes a bitmap font: the glyphs of a TrueType font rendered through
// FreeType into one page image (white, the coverage in alpha) and the text
// ".fnt" description that places them.
#pragma once

#include <string>
#include <vector>

namespace assets {

struct BitmapFontOptions {
    std::string fontFile; // a TrueType or OpenType file
    int pixelSize = 16;
    // UTF-8; each character once. A character the face lacks is left out.
    std::string characters;
    std::string fntPath; // where the description goes
    std::string pageFile; // the page image's name, written beside the description
    // Blank pixels around each glyph in the page.
    int spacing = 1;
};

struct BitmapFont {
    std::string description; // the ".fnt" text
    int pageWidth = 0, pageHeight = 0;
    std::vector<unsigned char> pagePixels; // straight RGBA, rows from the top
};

// The description and page of the font, for callers that store the files
// themselves; fntPath is not used. False (with one report line) when the
// font cannot be read.
bool renderBitmapFont(const BitmapFontOptions& options, BitmapFont& font);

// False (with one report line) when the font cannot be read or a file
// cannot be written.
bool writeBitmapFont(const BitmapFontOptions& options);

} // namespace assets
