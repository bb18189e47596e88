// Bitmap-font labels: each character a sprite cut from one font page image,
// all drawn in one batch. The font comes from a text ".fnt" description (the
// BMFont descriptor: a page image and, per character, its rectangle in the
// image and its placement), parsed once per file name and kept until the
// cached data is purged.
//
// Character sprites are reused by their index in the text, so a label whose
// text changes every frame allocates only when the text grows beyond every
// earlier length. A width limit breaks lines between words (or inside them),
// and each line can be aligned left, centred or right.
#pragma once

#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/textures/CCTexture2D.h"

#include <string>
#include <unordered_map>

namespace engine2d {

class CCSprite;

// One character of a font, in pixels of the page image.
struct ccBMFontDef {
    unsigned int charID = 0;
    CCRect rect;
    short xOffset = 0; // from the pen to the glyph's left edge
    short yOffset = 0; // from the line's top to the glyph's top edge
    short xAdvance = 0; // how far the pen moves
};

struct ccBMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

class CCBMFontConfiguration : public CCObject {
public:
    // Never fails: an unreadable file gives an empty configuration.
    static CCBMFontConfiguration* create(const char* fntFile);

    bool initWithFNTfile(const char* fntFile);

    // Null for a character the font does not have.
    const ccBMFontDef* characterDefinition(unsigned int charID) const;
    size_t characterCount() const { return m_characters.size(); }
    unsigned int getCommonHeight() const { return m_uCommonHeight; }
    const ccBMFontPadding& getPadding() const { return m_tPadding; }
    // The full path of the page image.
    const std::string& getAtlasName() const { return m_sAtlasName; }
    // The kerning pair's amount as read; 0 for a pair the font does not list.
    int kerningAmount(unsigned int first, unsigned int second) const;

private:
    void parseConfigFile(const char* fntFile);
    void parseInfoArguments(const std::string& line);
    void parseCommonArguments(const std::string& line, const char* fntFile);
    void parseImageFileName(const std::string& line, const char* fntFile);
    void parseCharacterDefinition(const std::string& line);
    void parseKerningEntry(const std::string& line);

    std::unordered_map<unsigned int, ccBMFontDef> m_characters;
    unsigned int m_uCommonHeight = 0;
    ccBMFontPadding m_tPadding;
    std::string m_sAtlasName;
    std::unordered_map<int, int> m_kerning;
};

// The configuration of a .fnt file from the cache, parsed on the first ask;
// the cache keeps it (not retained for the caller).
CCBMFontConfiguration* loadFontConfiguration(const char* fntFile);
void purgeFontConfigurations();

// UTF-8 to 16-bit units: a broken sequence gives 0xFFFF, and code points
// beyond 16 bits keep their low 16 bits.
std::u16string utf8ToUtf16(const char* text);

class CCLabelBMFont : public CCSpriteBatchNode, public CCLabelProtocol, public CCRGBAProtocol {
public:
    CCLabelBMFont() = default;

    // No width limit, left aligned. Null when the font or its page image
    // cannot be loaded.
    static CCLabelBMFont* labelWithString(const char* text, const char* fntFile);
    // Forgets every parsed font description.
    static void purgeCachedData();

    // width in points; 0 or less means no limit.
    bool initWithString(const char* text, const char* fntFile, float width, CCTextAlignment alignment,
        const CCPoint& imageOffset);

    // The node's setters, then the layout again.
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale);
    void setAnchorPoint(const CCPoint& anchorPoint) override;

    // CCRGBAProtocol
    GLubyte getOpacity() override { return m_opacity; }
    void setOpacity(GLubyte opacity) override;
    const ccColor3B& getColor() override { return m_color; }
    void setColor(const ccColor3B& color) override;
    bool getIsOpacityModifyRGB() override { return m_isOpacityModifyRGB; }
    void setIsOpacityModifyRGB(bool modify) override;

    // CCLabelProtocol: the text as last set, without inserted line breaks.
    void setString(const char* text) override;
    const char* getString() override { return m_sInitialString.c_str(); }
    void setString(const char* text, bool fromUpdate);
    void setCString(const char* text) { setString(text); }

    // Breaks and aligns the laid-out characters again.
    void updateLabel();
    void setAlignment(CCTextAlignment alignment);
    void setWidth(float width);
    void setBreakWithoutSpaces(bool breakWithoutSpaces);

    // The text as laid out, line breaks included.
    const std::u16string& getLaidOutText() const { return m_sString; }
    CCBMFontConfiguration* getConfiguration() const { return m_pConfiguration; }

    ~CCLabelBMFont() override;

private:
    void updateString(bool fromUpdate);
    void createFontChars();
    void breakLines();
    void alignLines();
    CCSprite* characterSprite(int tag) const;

    GLubyte m_opacity = 0;
    ccColor3B m_color = ccWHITE;
    bool m_isOpacityModifyRGB = false;
    std::u16string m_sString;
    std::string m_sInitialString;
    CCBMFontConfiguration* m_pConfiguration = nullptr;
    CCTextAlignment m_pAlignment = kCCTextAlignmentLeft;
    float m_fWidth = -1;
    bool m_bLineBreakWithoutSpaces = false;
    CCPoint m_tImageOffset;
};

} // namespace engine2d
