/*
 * Holds what every weapon shares and the switch-in and switch-out protocol. initWithFrames builds
 * the hidden sprite, the recoil animation and the muzzle child; aimAt turns the sprite and
 * refreshes the world muzzle point. Each switch method runs one tagged action on the sprite
 * followed by a named callback. onSwitchActionFinished maps that name to the ready flag, removal
 * or hiding, and a listener call, then clears busy. m_sprite and m_fireAnimation are retained by
 * their setters and released through them in the destructor.
 */
#include "game/weapons/WeaponBase.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CCPointExtension.h"
#include "game/weapons/WeaponNotification.h"

#include <cmath>
#include <cstring>
#include <numbers>

using namespace engine2d;

namespace {

CCPoint minus(const CCPoint& a, const CCPoint& b) { return CCPoint(a.x - b.x, a.y - b.y); }

} // namespace

WeaponBase::~WeaponBase()
{
    // Passing null to the setters releases whatever they hold.
    setSprite(nullptr);
    setFireAnimation(nullptr);
}

void WeaponBase::setSprite(CCSprite* sprite)
{
    // Retaining the new sprite before releasing the old one keeps a sprite that is passed in again
    // from being freed in between.
    if (sprite) {
        sprite->retain();
    }
    if (m_sprite) {
        m_sprite->release();
    }
    m_sprite = sprite;
}

void WeaponBase::setFireAnimation(CCAnimate* animation)
{
    if (animation) {
        animation->retain();
    }
    if (m_fireAnimation) {
        m_fireAnimation->release();
    }
    m_fireAnimation = animation;
}

bool WeaponBase::initWithFrames(
    const char* firstFrame, const char* secondFrame, const CCPoint& position, float delay)
{
    // Not ready until a switch-in finishes. The 200x100 content size is fixed, whatever size the
    // frames are.
    m_ready = false;
    m_busy = false;
    m_homePosition = position;
    setVisible(false);
    setContentSize(CCSize(200, 100));

    CCSprite* sprite = CCSprite::spriteWithSpriteFrameName(firstFrame);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    CCSpriteFrame* first = frames->spriteFrameByName(firstFrame);
    CCSpriteFrame* second = frames->spriteFrameByName(secondFrame);
    // Returns false before anything is attached when either frame is missing from the cache, so
    // the frames' plist must be loaded first.
    if (!sprite || !first || !second) {
        return false;
    }
    setSprite(sprite);
    setPosition(position);
    addChild(sprite, kSpriteZ);
    sprite->setPosition(isPad() ? CCPoint(120, 35) : CCPoint(67, 46));
    sprite->setAnchorPoint(CCPoint(0.5f, 0.3f));

    // The recoil runs first, second, first at the given delay per frame, so at 0.1 it lasts 0.3 s
    // and ends on the resting frame.
    CCAnimation* recoil
        = CCAnimation::animationWithSpriteFrames(CCArray::create(first, second, first, nullptr), delay);
    CCAnimate* animate = CCAnimate::create(recoil);
    animate->setTag(kFireAnimationTag);
    setFireAnimation(animate);

    CCNode* muzzle = CCNode::create();
    sprite->addChild(muzzle, 20, kMuzzleTag);
    // 30 is 0.3 of the node's height.
    muzzle->setPosition(isPad() ? CCPoint(30, 30) : CCPoint(20, 30));
    m_muzzleNode = muzzle;
    // Computed here for the sprite's starting pose; aimAt refreshes it after each turn.
    m_muzzlePoint = sprite->convertToWorldSpace(muzzle->getPosition());
    return true;
}

void WeaponBase::aimAt(const CCPoint& target)
{
    if (m_sprite) {
        CCPoint from = m_sprite->getParent()->convertToWorldSpace(m_sprite->getPosition());
        CCPoint direction = ccpNormalize(minus(target, from));
        // atan2(x, y) measures the angle from straight up, positive toward the right: a target
        // directly right gives direction (1,0) and 90 degrees, and straight up gives 0.
        m_sprite->setRotation(std::atan2(direction.x, direction.y) * 180 / std::numbers::pi_v<float>);
        // After the first aim, the pivot moves from 0.3 to 0.2 of the height.
        m_sprite->setAnchorPoint(CCPoint(0.5f, 0.2f));
    }
    if (m_sprite && m_muzzleNode) {
        m_muzzlePoint = m_sprite->convertToWorldSpace(m_muzzleNode->getPosition());
    }
    m_aimPoint = target;
}

void WeaponBase::setWeaponVisible(bool visible)
{
    setVisible(visible);
    if (m_sprite) {
        m_sprite->setVisible(visible);
    }
}

void WeaponBase::runSwitchAction(CCFiniteTimeAction* action, const char* name, int tag)
{
    // Busy and not ready from here until onSwitchActionFinished runs.
    m_busy = true;
    m_ready = false;
    // Without a sprite, the end runs at once, so the listener hears it during this call.
    if (!m_sprite) {
        onSwitchActionFinished(name);
        return;
    }
    CCAction* sequence = CCSequence::createWithTwoActions(action,
        CCCallFuncND::create(
            this, callfuncND_selector(WeaponBase::switchActionEnded), const_cast<char*>(name)));
    sequence->setTag(tag);
    m_sprite->runAction(sequence);
}

void WeaponBase::switchIn()
{
    if (m_sprite) {
        // Grows from 0.2 to full size over 0.2 s.
        m_sprite->setScale(0.2f);
    }
    runSwitchAction(CCScaleTo::create(0.2f, 1.0f), kSwitchInFinished, kSwitchInTag);
}

void WeaponBase::switchInFromBelow(float duration)
{
    // Lowered by 100 only when above y = 0, then raised by 100 over the duration. A sprite at or
    // below 0 ends up 100 higher than it started.
    if (m_sprite && m_sprite->getPosition().y > 0) {
        m_sprite->setPosition(minus(m_sprite->getPosition(), CCPoint(0, 100)));
    }
    runSwitchAction(CCMoveBy::create(duration, CCPoint(0, 100)), kSwitchInFinished, kSwitchInFromBelowTag);
}

void WeaponBase::switchOut()
{
    runSwitchAction(CCScaleTo::create(0.2f, 0.1f), kSwitchOutFinished, kSwitchOutTag);
}

void WeaponBase::switchOutDownward(float duration)
{
    runSwitchAction(CCMoveBy::create(duration, CCPoint(0, -100)), kSwitchOut2Finished, kSwitchOutDownwardTag);
}

void WeaponBase::switchActionEnded(CCNode*, void* name)
{
    onSwitchActionFinished(static_cast<const char*>(name));
}

void WeaponBase::onSwitchActionFinished(const char* name)
{
    // The listener may release the weapon: keep it until this is done.
    retain();
    // Names are compared by content, so any equal string matches; an unknown name only clears
    // busy.
    if (std::strcmp(name, kSwitchInFinished) == 0) {
        m_ready = true;
        if (m_listener) {
            m_listener->weaponSwitchedIn(this);
        }
    } else if (std::strcmp(name, kSwitchOutFinished) == 0) {
        if (m_sprite) {
            m_sprite->setVisible(false);
        }
        removeFromParentAndCleanup(true);
        if (m_listener) {
            m_listener->weaponSwitchedOut(this);
        }
    } else if (std::strcmp(name, kSwitchOut2Finished) == 0) {
        // A lowered cannon stays in its layer, hidden, to come back.
        bool cannon = m_level <= 7 || m_level == 10;
        if (!cannon) {
            removeFromParentAndCleanup(true);
        }
        if (m_sprite) {
            m_sprite->setVisible(false);
        }
        if (m_listener) {
            m_listener->weaponSwitchedOut(this);
        }
    }
    m_busy = false;
    release();
}

void WeaponBase::stopSpriteActions()
{
    if (m_sprite) {
        m_sprite->stopAllActions();
    }
}
