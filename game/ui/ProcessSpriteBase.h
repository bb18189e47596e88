// The progress fill: an animated glow that shows, from a fixed line up, a
// height in proportion to the definition's value out of its maximum. A
// maximum of 0 or less shows nothing.
#pragma once

#include "engine2d/sprite_nodes/CCSprite.h"

class ExpSprite;
class ProcessDef;

class ProcessSpriteBase : public engine2d::CCSprite {
public:
    static constexpr int kFillTag = 51;
    static constexpr int kFillZ = 2;

    ProcessSpriteBase() = default;
    ~ProcessSpriteBase() override;

    // False without a definition. A missing picture leaves the fill out.
    bool initWithDef(ProcessDef* def);
    // The fill's height from the definition as it is now.
    void updateFill();

    virtual bool getFlag() const { return m_flag; }
    virtual void setFlag(bool flag) { m_flag = flag; }

    ProcessDef* getDef() const { return m_def; }
    ExpSprite* getFill() const;

    // Three sprites of the definition's picture, made with the fill and kept
    // apart from it: they are not its children, so they draw nothing until a
    // screen places one. Null when the picture is missing.
    static constexpr int kPictureCount = 3;
    engine2d::CCSprite* getPicture(int index) const;

private:
    void setPictures(const char* image);

    ProcessDef* m_def = nullptr; // retained
    engine2d::CCSize m_fillSize;
    engine2d::CCSprite* m_pictures[kPictureCount] = {}; // retained
    bool m_flag = false;
};
