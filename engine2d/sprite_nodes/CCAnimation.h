// Frame animations: an ordered list of sprite frames, each shown for a
// number of delay units, the length of a unit in seconds, a loop count and
// whether the sprite's earlier frame comes back when the animation stops.
// CCAnimate (actions/CCActionInterval.h) plays them on sprites.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCArray;
class CCDictionary;
class CCSpriteFrame;

class CCAnimationFrame : public CCObject {
public:
    CCAnimationFrame() = default;
    ~CCAnimationFrame() override;

    // userInfo may be null.
    bool initWithSpriteFrame(CCSpriteFrame* spriteFrame, float delayUnits, CCDictionary* userInfo);

    // A new frame owned by the caller, with copies of the sprite frame and
    // of the user info.
    CCObject* copyWithZone(CCZone* zone) override;

    virtual CCSpriteFrame* getSpriteFrame() { return m_pSpriteFrame; }
    virtual void setSpriteFrame(CCSpriteFrame* spriteFrame);
    virtual float getDelayUnits() { return m_fDelayUnits; }
    virtual void setDelayUnits(float delayUnits) { m_fDelayUnits = delayUnits; }
    virtual CCDictionary* getUserInfo() { return m_pUserInfo; }
    virtual void setUserInfo(CCDictionary* userInfo);

private:
    CCSpriteFrame* m_pSpriteFrame = nullptr;
    float m_fDelayUnits = 0;
    CCDictionary* m_pUserInfo = nullptr;
};

class CCAnimation : public CCObject {
public:
    CCAnimation() = default;
    ~CCAnimation() override;

    // Autoreleased: no frames, delay 0.
    static CCAnimation* animation();
    // Autoreleased: one unit per sprite frame, delay seconds per unit, one loop.
    static CCAnimation* animationWithSpriteFrames(CCArray* spriteFrames, float delay);
    // Autoreleased: the animation frames themselves, not copies.
    static CCAnimation* animationWithAnimationFrames(
        CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    // spriteFrames may be null.
    bool initWithSpriteFrames(CCArray* spriteFrames, float delay);
    bool initWithAnimationFrames(CCArray* animationFrames, float delayPerUnit, unsigned int loops);

    // Appends a frame of one unit.
    void addSpriteFrame(CCSpriteFrame* spriteFrame);
    // A frame of the whole image from the texture cache; nothing when the
    // image cannot be loaded.
    void addFrameWithFileName(const char* path);

    // A new animation owned by the caller that shares this one's animation
    // frames in a frames array of its own.
    CCObject* copyWithZone(CCZone* zone) override;

    virtual float getTotalDelayUnits() { return m_fTotalDelayUnits; }
    virtual float getDelayPerUnit() { return m_fDelayPerUnit; }
    virtual void setDelayPerUnit(float delayPerUnit) { m_fDelayPerUnit = delayPerUnit; }
    // Seconds of one loop: delay per unit x total delay units.
    virtual float getDuration() { return m_fDelayPerUnit * m_fTotalDelayUnits; }
    virtual CCArray* getFrames() { return m_pFrames; }
    virtual void setFrames(CCArray* frames);
    virtual bool getRestoreFrame() { return m_bRestoreFrame; }
    virtual void setRestoreFrame(bool restoreFrame) { m_bRestoreFrame = restoreFrame; }
    virtual unsigned int getLoops() { return m_uLoops; }
    virtual void setLoops(unsigned int loops) { m_uLoops = loops; }

private:
    float m_fTotalDelayUnits = 0;
    float m_fDelayPerUnit = 0;
    CCArray* m_pFrames = nullptr;
    bool m_bRestoreFrame = false;
    unsigned int m_uLoops = 0;
};

} // namespace engine2d
