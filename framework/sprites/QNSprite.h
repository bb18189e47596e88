// A frame-animation sprite: plays one ".sprite" animation on a sprite batch
// node and answers the collision questions the play rests on.
//
// It keeps a root node in the batch node that carries the position and the
// rotation of the whole sprite; whenever the shown frame changes, the root
// node's children are replaced by one engine sprite per part of the frame.
// While playing, the sprite is a scheduled target that advances one entry at
// a time by the frame clock (the engine's clock, fixed-step in deterministic
// runs), with each entry's duration in milliseconds.
#pragma once

#include <cstdint>
#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"
#include "framework/sprites/SpriteData.h"

namespace engine2d {
class CCSprite;
class CCSpriteBatchNode;
} // namespace engine2d

class QNSprite : public engine2d::CCObject {
public:
    QNSprite() = default;
    ~QNSprite() override;

    // An autoreleased sprite of the name, or null when its data cannot be read.
    static QNSprite* create(const std::string& spriteName);
    // Releases the shared sprite data; the next request reads the files again.
    static void purgeCachedData();

    // Animation 0, frame 0, stopped, no batch node, visible; false without data.
    bool initWithSpriteData(const std::string& spriteName);

    virtual float getRotationRadians() const { return m_rotationRadians; }
    virtual void setRotationRadians(float radians) { m_rotationRadians = radians; }
    virtual engine2d::CCSize getBoundsSize() const { return m_boundsSize; }
    virtual void setBoundsSize(const engine2d::CCSize& size) { m_boundsSize = size; }
    virtual bool isVisible() const { return m_visible; }
    // Shows at the next rebuild of the parts.
    virtual void setVisible(bool visible) { m_visible = visible; }
    virtual engine2d::CCSprite* getRootNode() const { return m_rootNode; }

    // The frame tick.
    void update(float dt) override;

    // Called on the target when a non-looping animation reaches its last
    // entry; a null selector clears it. The target is not retained.
    void setAnimationEndCallback(engine2d::SEL_CallFunc selector, engine2d::CCObject* target);
    // Selects an existing animation from its first entry; other indexes
    // change nothing. The parts are rebuilt at the next frame change.
    void setAnimation(int index);
    int getAnimation() const { return m_animation; }
    int getFrame() const { return m_frame; }
    // Shows an entry of the current animation at once.
    void setFrame(int index);
    bool isFinished() const { return m_finished; }
    bool isPlaying() const { return !m_stopped; }

    // Makes a new root node in the batch node (none: no root node) and
    // computes the bounds from the current frame.
    void setBatchNode(engine2d::CCSpriteBatchNode* batchNode);
    engine2d::CCSpriteBatchNode* getBatchNode() const { return m_batchNode; }
    void setPlaying(bool playing);
    // Turns the root node; clockwise degrees.
    void setRotation(float degrees);
    void setPosition(const engine2d::CCPoint& position);
    engine2d::CCPoint getPosition() const;

    // The marker points of the current frame.
    int framePointCount() const;
    engine2d::CCPoint framePoint(int index) const;

    // True when a collision box of this sprite's current frame touches one of
    // the other's.
    bool collidesWith(const QNSprite* other) const;
    // The index of the first of the other's boxes that a box of this sprite
    // touches, or -1.
    int collidingPartIndex(const QNSprite* other) const;

    // Rebuilds the parts from the first entry of the current animation.
    void showAnimationStart();

    SpriteData* getData() const { return m_data; }

private:
    // The frame record shown, or null when the animation has no entries.
    const SpriteData::Frame* currentFrame() const;
    const SpriteData::Animation* currentAnimation() const;
    void rebuildParts(const SpriteData::Frame* frame, bool snapToPixels);
    // The index pair of the first touching boxes, or false.
    bool firstTouchingPair(const QNSprite* other, int& otherIndex) const;

    float m_rotationRadians = 0;
    engine2d::CCSize m_boundsSize;
    bool m_visible = true;
    engine2d::CCSprite* m_rootNode = nullptr; // retained
    bool m_finished = false;
    engine2d::CCSpriteBatchNode* m_batchNode = nullptr; // retained
    SpriteData* m_data = nullptr; // retained
    int m_animation = 0;
    std::int64_t m_lastChange = 0; // microseconds of the frame clock
    bool m_timerStarted = false;
    bool m_stopped = true;
    int m_frame = 0;
    engine2d::CCObject* m_endTarget = nullptr;
    engine2d::SEL_CallFunc m_endSelector = nullptr;
};
