// A label drawn with a platform font: the whole text is rendered into one new
// texture, shown as a sprite. Every text change renders and uploads again, so
// texts that change every frame belong in bitmap-font or character-map
// labels.
#pragma once

#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"

#include <string>

namespace engine2d {

class CCLabelTTF : public CCSprite, public CCLabelProtocol {
public:
    CCLabelTTF() = default;

    // Sizes in points. Zero dimensions give a box the size of the text; other
    // dimensions lay the text out aligned in a box of that size.
    static CCLabelTTF* labelWithString(const char* text, const CCSize& dimensions, CCTextAlignment alignment,
        const char* fontName, float fontSize);
    static CCLabelTTF* labelWithString(const char* text, const char* fontName, float fontSize);

    bool initWithString(const char* text, const CCSize& dimensions, CCTextAlignment alignment,
        const char* fontName, float fontSize);
    // Without dimensions; the alignment stays as it was (centre).
    bool initWithString(const char* text, const char* fontName, float fontSize);
    // An empty label in "Helvetica" at size 12.
    bool init() override;

    // CCLabelProtocol
    void setString(const char* text) override;
    const char* getString() override;
    CCLabelProtocol* labelProtocol() { return this; }

    // In pixels: the given values times the content scale factor.
    const CCSize& getDimensions() const { return m_tDimensions; }
    float getFontSize() const { return m_fFontSize; }
    const std::string& getFontName() const { return m_pFontName; }
    CCTextAlignment getAlignment() const { return m_eAlignment; }

private:
    CCSize m_tDimensions;
    CCTextAlignment m_eAlignment = kCCTextAlignmentCenter;
    std::string m_pFontName;
    float m_fFontSize = 0;
    std::string m_pString;
};

} // namespace engine2d
