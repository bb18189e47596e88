/*
 * Plays an animation of a shared SpriteData on a batch node and tests collisions between sprites.
 * create fetches the data from the name cache; setBatchNode makes a root sprite in the batch node,
 * and rebuildParts fills it with one child sprite per part of the shown frame. setPlaying
 * registers update with the engine scheduler, and each tick compares the frame clock with the time
 * of the last change to step at most one entry, rebuilding the parts and raising the end callback.
 * Collision tests compare circles around the collision rectangles of the two current frames.
 */
#include "framework/sprites/QNSprite.h"

#include <algorithm>
#include <cmath>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "engine2d/support/CCPointExtension.h"

using namespace engine2d;

namespace {

// The frame clock in whole microseconds, so that a fixed-step run counts
// exactly the same durations every time.
std::int64_t clockMicroseconds()
{
    double seconds = 0;
    FrameClock::now(seconds);
    // Rounding rather than truncating keeps a reading such as 0.0169999999 s at 17000 rather than
    // 16999.
    return std::llround(seconds * 1e6);
}

} // namespace

QNSprite::~QNSprite()
{
    // The scheduler holds a playing sprite, so a sprite being destroyed is
    // stopped. The picture goes with the sprite.
    if (m_rootNode) {
        if (m_rootNode->getParent()) {
            m_rootNode->removeFromParentAndCleanup(true);
        }
        m_rootNode->release();
    }
    if (m_batchNode) {
        m_batchNode->release();
    }
    if (m_data) {
        m_data->release();
    }
}

QNSprite* QNSprite::create(const std::string& spriteName)
{
    auto* sprite = new QNSprite();
    if (!sprite->initWithSpriteData(spriteName)) {
        // A sprite whose data is missing is released at once and never reaches the autorelease
        // pool.
        sprite->release();
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

void QNSprite::purgeCachedData() { SpriteData::purgeCache(); }

bool QNSprite::initWithSpriteData(const std::string& spriteName)
{
    m_animation = 0;
    m_frame = 0;
    m_stopped = true;
    m_finished = false;
    m_visible = true;
    SpriteData* data = SpriteData::cachedData(spriteName);
    if (!data) {
        return false;
    }
    // The sprite holds its own reference to the cached data, so a later purge of the cache leaves
    // this sprite's data in place.
    setRetained(m_data, data);
    return true;
}

void QNSprite::setAnimationEndCallback(SEL_CallFunc selector, CCObject* target)
{
    m_endSelector = selector;
    // Both are stored as given; update calls the selector only when both are non-null.
    m_endTarget = target;
}

const SpriteData::Animation* QNSprite::currentAnimation() const
{
    // Null for a sprite without data or for an animation index outside the data's animations.
    if (!m_data || m_animation < 0 || static_cast<size_t>(m_animation) >= m_data->animations().size()) {
        return nullptr;
    }
    return &m_data->animations()[m_animation];
}

const SpriteData::Frame* QNSprite::currentFrame() const
{
    const SpriteData::Animation* animation = currentAnimation();
    if (!animation || m_frame < 0 || static_cast<size_t>(m_frame) >= animation->entries.size()) {
        return nullptr;
    }
    // The reader has checked every entry's frame index.
    return &m_data->frames()[animation->entries[m_frame].frame];
}

void QNSprite::setAnimation(int index)
{
    if (!m_data || index < 0 || static_cast<size_t>(index) >= m_data->animations().size()) {
        return;
    }
    m_animation = index;
    m_frame = 0;
    // Clearing the timer makes the next update take its own tick as the start of the first entry,
    // so that entry gets its full duration.
    m_timerStarted = false;
    m_finished = false;
}

void QNSprite::setFrame(int index)
{
    const SpriteData::Animation* animation = currentAnimation();
    // When the check does not pass, the frame stays as it was and nothing is rebuilt.
    if (!CCAssert(animation && index >= 0 && static_cast<size_t>(index) < animation->entries.size(),
            "frame index out of range")) {
        return;
    }
    m_frame = index;
    if (m_batchNode) {
        // Without a batch node there is no root node to rebuild; the index still changes.
        rebuildParts(currentFrame(), true);
    }
}

void QNSprite::setBatchNode(CCSpriteBatchNode* batchNode)
{
    // The new batch node is retained before the old root is dropped; passing null clears the batch
    // node and leaves no root node.
    setRetained(m_batchNode, batchNode);
    if (m_rootNode) {
        if (m_rootNode->getParent()) {
            m_rootNode->removeFromParentAndCleanup(true);
        }
        m_rootNode->release();
        m_rootNode = nullptr;
    }
    if (batchNode) {
        // The root is made with an empty rectangle, so it draws nothing itself and only carries
        // position and rotation for the part sprites added as its children.
        CCSprite* root = CCSprite::spriteWithTexture(batchNode->getTexture(), CCRectZero);
        if (root) {
            setRetained(m_rootNode, root);
            batchNode->addChild(root);
            rebuildParts(currentFrame(), true);
        }
    }
    float width = 0;
    float height = 0;
    if (const SpriteData::Frame* frame = currentFrame()) {
        for (const SpriteData::Part& part : frame->parts) {
            const CCRect& image = m_data->images()[part.image];
            width = std::max(width, image.size.width);
            height = std::max(height, image.size.height);
        }
    }
    // A square 1.5 times the largest image side in the current frame: parts of 40x20 and 30x36
    // give 40 × 1.5 = 60 on each side, and a frame without parts gives zero.
    float side = std::max(width, height) * 1.5f;
    setBoundsSize(CCSize(side, side));
}

void QNSprite::rebuildParts(const SpriteData::Frame* frame, bool snapToPixels)
{
    // Nothing is built until the root sits in a batch node, since the part sprites take the batch
    // node's texture.
    if (!m_rootNode || !m_rootNode->getParent() || !m_batchNode) {
        return;
    }
    m_rootNode->removeAllChildrenWithCleanup(true);
    if (!frame) {
        return;
    }
    // Part positions are in points; the content scale factor s converts them to device pixels.
    const float s = CCDirector::sharedDirector()->getContentScaleFactor();
    for (const SpriteData::Part& part : frame->parts) {
        const CCRect& image = m_data->images()[part.image];
        CCSprite* sprite = CCSprite::spriteWithTexture(m_batchNode->getTexture(), image);
        if (!sprite) {
            continue;
        }
        sprite->setScaleX(part.scaleX);
        sprite->setScaleY(part.scaleY);
        sprite->setFlipX(part.flipX);
        sprite->setFlipY(part.flipY);
        sprite->setColor(ccWHITE);
        sprite->setAnchorPoint(part.anchor);
        CCPoint position = part.position;
        if (snapToPixels) {
            // Whole device pixels, so that parts do not shimmer as they move.
            const float w = image.size.width;
            const float h = image.size.height;
            // With s = 1, a width of 15 and x = 10, x becomes 10 − 7 + 7.5 = 10.5, while an even
            // device width such as 16 leaves x at 10; y shifts the other way, so a height of 15
            // and y = 10 give 9.5.
            position.x = (part.position.x * s - std::trunc(w * s / 2)) / s + w / 2;
            position.y = (part.position.y * s + std::trunc(h * s / 2)) / s - h / 2;
        }
        sprite->setPosition(position);
        sprite->setRotation(part.rotation);
        // A hidden sprite keeps its parts at zero opacity, which is why setVisible only shows at
        // the next rebuild.
        sprite->setOpacity(m_visible ? part.opacity : 0);
        m_rootNode->addChild(sprite);
    }
}

void QNSprite::showAnimationStart()
{
    const SpriteData::Animation* animation = currentAnimation();
    if (!animation || animation->entries.empty()) {
        return;
    }
    // Shown without pixel snapping, unlike the rebuilds on frame changes.
    rebuildParts(&m_data->frames()[animation->entries[0].frame], false);
}

void QNSprite::setPlaying(bool playing)
{
    if (m_stopped && playing) {
        // Only a change from stopped to playing registers update; calling again with the same
        // state changes nothing.
        m_lastChange = clockMicroseconds();
        // An interval of zero runs update on every scheduler tick.
        CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
            schedule_selector(QNSprite::update), this, 0, false);
    } else if (!m_stopped && !playing) {
        // This removes every selector scheduled for this sprite, not only update.
        CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
    }
    m_stopped = !playing;
}

void QNSprite::update(float)
{
    const std::int64_t now = clockMicroseconds();
    // The first tick after creation or setAnimation restarts the timing from now.
    if (!m_timerStarted) {
        m_timerStarted = true;
        m_lastChange = now;
    }
    const SpriteData::Animation* animation = currentAnimation();
    if (m_finished || !animation || animation->entries.empty()) {
        return;
    }
    const std::int64_t elapsed = now - m_lastChange;
    // Durations are in milliseconds and the clock in microseconds: an entry of 100 ms waits 100000
    // µs.
    const std::int64_t duration = static_cast<std::int64_t>(animation->entries[m_frame].duration) * 1000;
    // A clock that went back advances at once; time past the duration is
    // dropped, so at most one entry advances per tick.
    if (elapsed < duration && elapsed >= 0) {
        return;
    }
    const int count = static_cast<int>(animation->entries.size());
    // Wraps to entry 0 after the last one, which is how looping animations repeat.
    m_frame = (m_frame + 1) % count;
    m_lastChange = now;
    if (m_batchNode) {
        rebuildParts(currentFrame(), true);
    }
    // A non-looping animation finishes on stepping onto its last entry: with 3 entries, moving to
    // index 2 gives 2 + 1 == 3, and with 1 entry the first step finishes it. The early return
    // above then holds the last entry until setAnimation clears the flag.
    if (!animation->loop && m_frame + 1 == count) {
        m_finished = true;
        if (m_endTarget && m_endSelector) {
            (m_endTarget->*m_endSelector)();
        }
    }
}

void QNSprite::setRotation(float degrees)
{
    if (m_rootNode) {
        m_rootNode->setRotation(degrees);
    }
    // The stored angle is in radians with the sign reversed, so 90 degrees becomes about -1.5708;
    // the collision circles turn by this value.
    m_rotationRadians = static_cast<float>(degrees * static_cast<float>(M_PI) / -180.0f);
}

void QNSprite::setPosition(const CCPoint& position)
{
    if (m_rootNode) {
        m_rootNode->setPosition(position);
    }
}

// setPosition keeps nothing without a root node, so the position then reads as zero.
CCPoint QNSprite::getPosition() const { return m_rootNode ? m_rootNode->getPosition() : CCPointZero; }

int QNSprite::framePointCount() const
{
    const SpriteData::Frame* frame = currentFrame();
    return frame ? static_cast<int>(frame->points.size()) : 0;
}

CCPoint QNSprite::framePoint(int index) const
{
    if (!CCAssert(index >= 0 && index < framePointCount(), "marker point index out of range")) {
        return CCPointZero;
    }
    // Reached only when the index is below the point count, which is zero without a frame, so
    // currentFrame is not null here.
    return currentFrame()->points[index];
}

bool QNSprite::firstTouchingPair(const QNSprite* other, int& otherIndex) const
{
    // Reset first, so that every false return leaves -1.
    otherIndex = -1;
    if (!other || !m_rootNode || !other->m_rootNode || !m_rootNode->isVisible()
        || !other->m_rootNode->isVisible()) {
        return false;
    }
    const SpriteData::Frame* mine = currentFrame();
    const SpriteData::Frame* theirs = other->currentFrame();
    if (!mine || !theirs || !mine->hasCollision || !theirs->hasCollision) {
        return false;
    }
    // Each rectangle counts as the circle through its corners: its centre is turned by the
    // sprite's rotation about the root origin and moved by the root position, and a 6x8 rectangle
    // gets radius 5.
    const auto circle = [](const QNSprite* sprite, const CCRect& rect, CCPoint& centre, float& radius) {
        const float halfWidth = rect.size.width / 2;
        const float halfHeight = rect.size.height / 2;
        CCPoint local = ccpRotateByAngle(CCPoint(rect.origin.x + halfWidth, rect.origin.y + halfHeight),
            CCPointZero, sprite->m_rotationRadians);
        const CCPoint& at = sprite->m_rootNode->getPosition();
        centre = CCPoint(local.x + at.x, local.y + at.y);
        radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight);
    };
    // This sprite's rectangles form the outer loop, so the index found is the first of the other's
    // rectangles touching the earliest of this sprite's rectangles that touches any.
    for (const CCRect& a : mine->collision.rects) {
        CCPoint centreA;
        float radiusA = 0;
        circle(this, a, centreA, radiusA);
        for (size_t j = 0; j < theirs->collision.rects.size(); ++j) {
            CCPoint centreB;
            float radiusB = 0;
            circle(other, theirs->collision.rects[j], centreB, radiusB);
            // Circles that only touch count as a hit.
            if (ccpDistance(centreA, centreB) <= radiusA + radiusB) {
                otherIndex = static_cast<int>(j);
                return true;
            }
        }
    }
    return false;
}

bool QNSprite::collidesWith(const QNSprite* other) const
{
    int index = -1;
    return firstTouchingPair(other, index);
}

int QNSprite::collidingPartIndex(const QNSprite* other) const
{
    int index = -1;
    // The same search as collidesWith, keeping only the index, which stays -1 when nothing
    // touches.
    firstTouchingPair(other, index);
    return index;
}
