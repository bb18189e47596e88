/*
 * Timed actions: CCActionInterval turns each step's dt into a progress from 0 to 1 and hands it to
 * update, which subclasses override to move, rotate, scale, fade, blink or animate a node.
 * Composites build on the same clock: Sequence runs two actions one after the other, Spawn runs
 * two side by side, and Repeat and RepeatForever restart an inner action. The variadic create
 * calls fold a null-terminated list into nested pairs. Composites retain their children and
 * release them in destructors, and their copies wrap copies of the children. startWithTarget must
 * run before the first step or update, because it captures the node's starting values and resets
 * the clocks.
 */
#include "engine2d/actions/CCActionInterval.h"

#include "engine2d/actions/ActionSupport.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/base_nodes/CCProtocols.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>

namespace engine2d {

using action_support::autoreleasedCopy;
using action_support::copyInto;

namespace {

    // A node that does not implement the RGBA protocol gives null, and the fades then leave it
    // alone.
    CCRGBAProtocol* rgbaOf(CCNode* node) { return dynamic_cast<CCRGBAProtocol*>(node); }

    // Whether an action is instant is decided by its dynamic type, not by its duration.
    bool isInstant(CCFiniteTimeAction* action) { return dynamic_cast<CCActionInstant*>(action) != nullptr; }

    // The left fold of a null-terminated list of actions.
    template <typename Pair> CCFiniteTimeAction* foldActions(CCFiniteTimeAction* first, va_list args)
    {
        CCFiniteTimeAction* result = first;
        if (!result) {
            return nullptr;
        }
        // The list must end with a null pointer. For example, create(a, b, c, nullptr) gives
        // pair(pair(a, b), c); a null first action returns null without reading the list.
        while (CCFiniteTimeAction* next = va_arg(args, CCFiniteTimeAction*)) {
            result = Pair::createWithTwoActions(result, next);
        }
        return result;
    }

} // namespace

// CCActionInterval

bool CCActionInterval::initWithDuration(float duration)
{
    // A zero duration becomes FLT_EPSILON, so the divisions in step and in the composites never
    // divide by zero.
    m_fDuration = duration == 0 ? FLT_EPSILON : duration;
    m_elapsed = 0;
    m_bFirstTick = true;
    return true;
}

CCObject* CCActionInterval::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCActionInterval, CCFiniteTimeAction>(zone, this);
    // The qualified call runs the plain duration init, not a subclass overload with other
    // parameters.
    copy->CCActionInterval::initWithDuration(m_fDuration);
    return copy;
}

bool CCActionInterval::isDone() { return m_elapsed >= m_fDuration; }

void CCActionInterval::step(float dt)
{
    // The first tick after a start ignores dt and reports progress 0, so update(0) always runs
    // before time advances.
    if (m_bFirstTick) {
        m_bFirstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    // Example: duration 2 and elapsed 0.5 give t = 0.25; the max also guards against durations
    // below FLT_EPSILON.
    const float t = m_elapsed / std::max(m_fDuration, FLT_EPSILON);
    // A negative or NaN quotient gives 0.
    update(t > 0 ? std::min(t, 1.0f) : 0.0f);
}

void CCActionInterval::startWithTarget(CCNode* target)
{
    CCFiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_bFirstTick = true;
}

CCActionInterval* CCActionInterval::reverse()
{
    // The base reverse is called and null is returned; reversible subclasses override this.
    CCFiniteTimeAction::reverse();
    return nullptr;
}

// CCSequence

CCSequence::~CCSequence()
{
    // Both slots are checked because a failed init leaves them null.
    for (CCFiniteTimeAction* action : m_pActions) {
        if (action) {
            action->release();
        }
    }
}

CCSequence* CCSequence::createWithTwoActions(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    auto* sequence = new CCSequence();
    return action_support::autoreleasedOrNull(sequence, sequence->initOneTwo(first, second));
}

CCFiniteTimeAction* CCSequence::create(CCFiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    CCFiniteTimeAction* result = foldActions<CCSequence>(first, args);
    va_end(args);
    return result;
}

bool CCSequence::initOneTwo(CCFiniteTimeAction* first, CCFiniteTimeAction* second)
{
    // Both asserts are evaluated before the check, so two null actions are both reported.
    const bool hasFirst = CCAssert(first, "the first action is null");
    const bool hasSecond = CCAssert(second, "the second action is null");
    if (!hasFirst || !hasSecond) {
        return false;
    }
    // The sequence lasts as long as both actions together, for example 1 + 3 = 4.
    CCActionInterval::initWithDuration(first->getDuration() + second->getDuration());
    setRetained(m_pActions[0], first);
    setRetained(m_pActions[1], second);
    return true;
}

CCObject* CCSequence::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCSequence, CCActionInterval>(zone, this);
    copy->initOneTwo(autoreleasedCopy(m_pActions[0]), autoreleasedCopy(m_pActions[1]));
    return copy;
}

void CCSequence::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // The split is the first action's share of the clock, 1 / 4 = 0.25 in that example; m_last =
    // -1 means neither action has run yet.
    m_split = m_pActions[0]->getDuration() / m_fDuration;
    m_last = -1;
}

void CCSequence::stop()
{
    // Only the action that was last updated is stopped.
    if (m_last != -1) {
        m_pActions[m_last]->stop();
    }
    CCActionInterval::stop();
}

void CCSequence::update(float t)
{
    int found = 0;
    float newT = 0;
    // With split 0.25, t = 0.1 runs the first action at 0.1 / 0.25 = 0.4, and t = 0.625 runs the
    // second at (0.625 - 0.25) / 0.75 = 0.5. A split of 0 never takes this branch, and a split of
    // 1 sends the second action straight to 1.
    if (t < m_split) {
        newT = m_split != 0 ? t / m_split : 1;
    } else {
        found = 1;
        newT = m_split == 1 ? 1 : (t - m_split) / (1 - m_split);
        if (m_last == -1) {
            // The first action has not run yet (an instant one, split 0).
            m_pActions[0]->startWithTarget(m_pTarget);
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        } else if (m_last == 0) {
            m_pActions[0]->update(1.0f);
            m_pActions[0]->stop();
        }
    }
    // A change of slot starts the new action on the node before its first update.
    if (found != m_last) {
        m_pActions[found]->startWithTarget(m_pTarget);
    } else if (isInstant(m_pActions[found])) {
        // An instant action did its work when it was first updated; a
        // zero-length sequence keeps updating it until the clock passes.
        return;
    }
    m_pActions[found]->update(newT);
    // Recording the slot lets stop and the next update know which action is running.
    m_last = found;
}

CCActionInterval* CCSequence::reverse()
{
    // The reverse runs the reversed second action first and the reversed first action last.
    return createWithTwoActions(m_pActions[1]->reverse(), m_pActions[0]->reverse());
}

// CCSpawn

CCSpawn::~CCSpawn()
{
    if (m_pOne) {
        m_pOne->release();
    }
    if (m_pTwo) {
        m_pTwo->release();
    }
}

CCSpawn* CCSpawn::createWithTwoActions(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    auto* spawn = new CCSpawn();
    return action_support::autoreleasedOrNull(spawn, spawn->initOneTwo(one, two));
}

CCFiniteTimeAction* CCSpawn::create(CCFiniteTimeAction* first, ...)
{
    va_list args;
    va_start(args, first);
    CCFiniteTimeAction* result = foldActions<CCSpawn>(first, args);
    va_end(args);
    return result;
}

bool CCSpawn::initOneTwo(CCFiniteTimeAction* one, CCFiniteTimeAction* two)
{
    const bool hasOne = CCAssert(one, "the first action is null");
    const bool hasTwo = CCAssert(two, "the second action is null");
    if (!hasOne || !hasTwo) {
        return false;
    }
    const float d1 = one->getDuration();
    const float d2 = two->getDuration();
    // The spawn lasts as long as the longer action. Example: d1 = 2 and d2 = 0.5 pad the second
    // with a 1.5 second delay, so both reach progress 1 together.
    CCActionInterval::initWithDuration(std::max(d1, d2));
    if (d1 > d2) {
        two = CCSequence::createWithTwoActions(two, CCDelayTime::create(d1 - d2));
    } else if (d2 > d1) {
        one = CCSequence::createWithTwoActions(one, CCDelayTime::create(d2 - d1));
    }
    setRetained(m_pOne, one);
    setRetained(m_pTwo, two);
    return true;
}

CCObject* CCSpawn::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCSpawn, CCActionInterval>(zone, this);
    copy->initOneTwo(autoreleasedCopy(m_pOne), autoreleasedCopy(m_pTwo));
    return copy;
}

void CCSpawn::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Both parts start on the same node at the same moment.
    m_pOne->startWithTarget(target);
    m_pTwo->startWithTarget(target);
    m_oneRan = false;
    m_twoRan = false;
}

void CCSpawn::stop()
{
    m_pOne->stop();
    m_pTwo->stop();
    CCActionInterval::stop();
}

namespace {

    void updatePart(CCFiniteTimeAction* part, bool& instantRan, float t)
    {
        // An instant part gets only one update; its flag is reset in startWithTarget.
        if (!part || instantRan) {
            return;
        }
        // The flag is set before the update, so an instant part is marked as run even by that
        // first call.
        instantRan = isInstant(part);
        part->update(t);
    }

} // namespace

void CCSpawn::update(float t)
{
    updatePart(m_pOne, m_oneRan, t);
    updatePart(m_pTwo, m_twoRan, t);
}

CCActionInterval* CCSpawn::reverse() { return createWithTwoActions(m_pOne->reverse(), m_pTwo->reverse()); }

// CCRepeat

CCRepeat::~CCRepeat()
{
    if (m_pInnerAction) {
        m_pInnerAction->release();
    }
}

CCRepeat* CCRepeat::create(CCFiniteTimeAction* action, unsigned int times)
{
    auto* repeat = new CCRepeat();
    return action_support::autoreleasedOrNull(repeat, repeat->initWithAction(action, times));
}

bool CCRepeat::initWithAction(CCFiniteTimeAction* action, unsigned int times)
{
    if (!CCAssert(action, "the action is null")) {
        return false;
    }
    // The repeat lasts the inner duration times the count, for example 0.5 * 3 = 1.5.
    CCActionInterval::initWithDuration(action->getDuration() * static_cast<float>(times));
    m_uTimes = times;
    setRetained(m_pInnerAction, action);
    m_bActionInstant = isInstant(action);
    // An instant action runs one time fewer; a count of 0 stays 0 rather
    // than wrapping to four billion runs.
    if (m_bActionInstant && m_uTimes > 0) {
        --m_uTimes;
    }
    m_uTotal = 0;
    return true;
}

CCObject* CCRepeat::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCRepeat, CCActionInterval>(zone, this);
    // requestedTimes undoes the instant decrement, so copying does not lose one repetition each
    // time.
    copy->initWithAction(autoreleasedCopy(m_pInnerAction), requestedTimes());
    return copy;
}

// Gives back the count as passed to init.
unsigned int CCRepeat::requestedTimes() const { return m_bActionInstant ? m_uTimes + 1 : m_uTimes; }

void CCRepeat::startWithTarget(CCNode* target)
{
    m_uTotal = 0;
    // m_fNextDt is where the first repetition ends as a share of the whole: 0.5 / 1.5 = 1/3 in the
    // example above.
    m_fNextDt = m_pInnerAction->getDuration() / m_fDuration;
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCRepeat::stop()
{
    m_pInnerAction->stop();
    CCActionInterval::stop();
}

void CCRepeat::update(float t)
{
    const float share = m_pInnerAction->getDuration() / m_fDuration;
    // The shares summed in float may pass 1 by a rounding step: the end of
    // the last repetition is reached at t = 1 all the same.
    if (t >= m_fNextDt || t >= 1.0f) {
        // A single large step may cross several boundaries; each finished repetition is driven to
        // 1, stopped and restarted, and the boundary moves on by one share.
        while (t > m_fNextDt && m_uTotal < m_uTimes) {
            m_pInnerAction->update(1.0f);
            ++m_uTotal;
            m_pInnerAction->stop();
            m_pInnerAction->startWithTarget(m_pTarget);
            m_fNextDt += share;
        }
        // At t >= 1 the last repetition is counted even when rounding kept the loop from reaching
        // it.
        if (t >= 1.0f && m_uTotal < m_uTimes) {
            ++m_uTotal;
        }
        if (!m_bActionInstant) {
            if (m_uTotal == m_uTimes) {
                m_pInnerAction->update(1.0f);
                m_pInnerAction->stop();
            } else {
                m_pInnerAction->update(t - (m_fNextDt - share));
            }
        }
    } else {
        // Before the first boundary the progress inside the first repetition comes from fmod: 3
        // repetitions at t = 0.2 give 0.6.
        m_pInnerAction->update(std::fmod(t * static_cast<float>(m_uTimes), 1.0f));
    }
}

// Finished only when the completed count matches the stored count.
bool CCRepeat::isDone() { return m_uTotal == m_uTimes; }

CCActionInterval* CCRepeat::reverse() { return create(m_pInnerAction->reverse(), requestedTimes()); }

// CCRepeatForever

CCRepeatForever::~CCRepeatForever()
{
    if (m_pInnerAction) {
        m_pInnerAction->release();
    }
}

CCRepeatForever* CCRepeatForever::create(CCActionInterval* action)
{
    auto* repeat = new CCRepeatForever();
    return action_support::autoreleasedOrNull(repeat, repeat->initWithAction(action));
}

bool CCRepeatForever::initWithAction(CCActionInterval* action)
{
    if (!CCAssert(action, "the action is null")) {
        return false;
    }
    setRetained(m_pInnerAction, action);
    return true;
}

CCObject* CCRepeatForever::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCRepeatForever, CCActionInterval>(zone, this);
    copy->initWithAction(autoreleasedCopy(m_pInnerAction));
    return copy;
}

void CCRepeatForever::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_pInnerAction->startWithTarget(target);
}

void CCRepeatForever::step(float dt)
{
    // RepeatForever drives the inner action through step rather than update, so it runs on the
    // inner action's own clock.
    m_pInnerAction->step(dt);
    if (m_pInnerAction->isDone()) {
        // The time stepped past the end, for example elapsed 1.2 with duration 1 gives 0.2,
        // carries into the next pass so repeated loops do not drift.
        const float overshoot = m_pInnerAction->getElapsed() - m_pInnerAction->getDuration();
        m_pInnerAction->startWithTarget(m_pTarget);
        // The first tick resets the inner clock; the overshoot follows.
        m_pInnerAction->step(0.0f);
        m_pInnerAction->step(overshoot);
    }
}

// Never finishes on its own, so it runs until it is stopped.
bool CCRepeatForever::isDone() { return false; }

CCActionInterval* CCRepeatForever::reverse() { return create(m_pInnerAction->reverse()); }

// CCDelayTime

CCDelayTime* CCDelayTime::create(float duration)
{
    auto* delay = new CCDelayTime();
    // initWithDuration always returns true, so create only fails if allocation does.
    return action_support::autoreleasedOrNull(delay, delay->initWithDuration(duration));
}

CCObject* CCDelayTime::copyWithZone(CCZone* zone)
{
    return copyInto<CCDelayTime, CCActionInterval>(zone, this);
}

// A delay only passes time.
void CCDelayTime::update(float) { }

// The reverse of a delay is a new delay of the same length.
CCActionInterval* CCDelayTime::reverse() { return create(m_fDuration); }

// CCRotateBy

CCRotateBy* CCRotateBy::create(float duration, float deltaAngle)
{
    auto* rotate = new CCRotateBy();
    return action_support::autoreleasedOrNull(rotate, rotate->initWithDuration(duration, deltaAngle));
}

bool CCRotateBy::initWithDuration(float duration, float deltaAngle)
{
    CCActionInterval::initWithDuration(duration);
    m_fAngle = deltaAngle;
    return true;
}

CCObject* CCRotateBy::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCRotateBy, CCActionInterval>(zone, this);
    copy->initWithDuration(m_fDuration, m_fAngle);
    return copy;
}

void CCRotateBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // The start angle is read when the action starts, so the rotation is relative to the node's
    // angle at that moment.
    m_fStartAngle = target->getRotation();
}

void CCRotateBy::update(float t)
{
    if (m_pTarget) {
        // Start 30, delta 90 and t = 0.5 give 75.
        m_pTarget->setRotation(m_fStartAngle + m_fAngle * t);
    }
}

CCActionInterval* CCRotateBy::reverse() { return create(m_fDuration, -m_fAngle); }

// CCMoveTo and CCMoveBy

CCMoveTo* CCMoveTo::create(float duration, const CCPoint& position)
{
    auto* move = new CCMoveTo();
    return action_support::autoreleasedOrNull(move, move->initWithDuration(duration, position));
}

bool CCMoveTo::initWithDuration(float duration, const CCPoint& position)
{
    CCActionInterval::initWithDuration(duration);
    m_endPosition = position;
    return true;
}

CCObject* CCMoveTo::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCMoveTo, CCActionInterval>(zone, this);
    copy->initWithDuration(m_fDuration, m_endPosition);
    return copy;
}

void CCMoveTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
    // The delta is fixed at start, so a node moved by something else during the action still ends
    // at the end position.
    m_delta = CCPoint(m_endPosition.x - m_startPosition.x, m_endPosition.y - m_startPosition.y);
}

void CCMoveTo::update(float t)
{
    if (m_pTarget) {
        m_pTarget->setPosition(CCPoint(m_startPosition.x + m_delta.x * t, m_startPosition.y + m_delta.y * t));
    }
}

CCMoveBy* CCMoveBy::create(float duration, const CCPoint& delta)
{
    auto* move = new CCMoveBy();
    return action_support::autoreleasedOrNull(move, move->initWithDuration(duration, delta));
}

bool CCMoveBy::initWithDuration(float duration, const CCPoint& delta)
{
    CCActionInterval::initWithDuration(duration);
    m_delta = delta;
    return true;
}

CCObject* CCMoveBy::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCMoveBy, CCMoveTo>(zone, this);
    copy->initWithDuration(m_fDuration, m_delta);
    return copy;
}

void CCMoveBy::startWithTarget(CCNode* target)
{
    // CCMoveTo::startWithTarget overwrites m_delta from m_endPosition, so the offset is saved
    // first and restored afterwards.
    const CCPoint offset = m_delta;
    CCMoveTo::startWithTarget(target);
    m_delta = offset;
}

// The reverse moves by the negated offset.
CCActionInterval* CCMoveBy::reverse() { return create(m_fDuration, CCPoint(-m_delta.x, -m_delta.y)); }

// CCJumpBy and CCJumpTo

CCJumpBy* CCJumpBy::create(float duration, const CCPoint& delta, float height, unsigned int jumps)
{
    auto* jump = new CCJumpBy();
    return action_support::autoreleasedOrNull(jump, jump->initWithDuration(duration, delta, height, jumps));
}

bool CCJumpBy::initWithDuration(float duration, const CCPoint& delta, float height, unsigned int jumps)
{
    CCActionInterval::initWithDuration(duration);
    m_delta = delta;
    m_height = height;
    m_nJumps = jumps;
    return true;
}

CCObject* CCJumpBy::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCJumpBy, CCActionInterval>(zone, this);
    copy->initWithDuration(m_fDuration, m_delta, m_height, m_nJumps);
    return copy;
}

void CCJumpBy::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

void CCJumpBy::update(float t)
{
    if (!m_pTarget) {
        return;
    }
    // frac runs from 0 to 1 once per jump, and 4 * h * frac * (1 - frac) peaks at h when frac =
    // 0.5. Height 50, 2 jumps, t = 0.25: frac = 0.5 and the arc adds 50 on top of the
    // straight-line rise.
    const float frac = std::fmod(t * static_cast<float>(m_nJumps), 1.0f);
    const float y = m_height * 4 * frac * (1 - frac) + m_delta.y * t;
    const float x = m_delta.x * t;
    m_pTarget->setPosition(CCPoint(m_startPosition.x + x, m_startPosition.y + y));
}

CCActionInterval* CCJumpBy::reverse()
{
    return create(m_fDuration, CCPoint(-m_delta.x, -m_delta.y), m_height, m_nJumps);
}

CCJumpTo* CCJumpTo::create(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    auto* jump = new CCJumpTo();
    return action_support::autoreleasedOrNull(
        jump, jump->initWithDuration(duration, position, height, jumps));
}

bool CCJumpTo::initWithDuration(float duration, const CCPoint& position, float height, unsigned int jumps)
{
    // The destination stands in for the delta only until startWithTarget works out the real one.
    CCJumpBy::initWithDuration(duration, position, height, jumps);
    m_destination = position;
    return true;
}

CCObject* CCJumpTo::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCJumpTo, CCJumpBy>(zone, this);
    copy->initWithDuration(m_fDuration, m_destination, m_height, m_nJumps);
    return copy;
}

void CCJumpTo::startWithTarget(CCNode* target)
{
    CCJumpBy::startWithTarget(target);
    // The base start has just read the start position, so the delta is the distance from there to
    // the destination.
    m_delta = CCPoint(m_destination.x - m_startPosition.x, m_destination.y - m_startPosition.y);
}

// CCScaleTo and CCScaleBy

CCScaleTo* CCScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

CCScaleTo* CCScaleTo::create(float duration, float scaleX, float scaleY)
{
    auto* scale = new CCScaleTo();
    return action_support::autoreleasedOrNull(scale, scale->initWithDuration(duration, scaleX, scaleY));
}

bool CCScaleTo::initWithDuration(float duration, float scaleX, float scaleY)
{
    CCActionInterval::initWithDuration(duration);
    m_fEndScaleX = scaleX;
    m_fEndScaleY = scaleY;
    return true;
}

CCObject* CCScaleTo::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCScaleTo, CCActionInterval>(zone, this);
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

void CCScaleTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    m_fStartScaleX = target->getScaleX();
    m_fStartScaleY = target->getScaleY();
    m_fDeltaX = m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fEndScaleY - m_fStartScaleY;
}

void CCScaleTo::update(float t)
{
    if (!m_pTarget) {
        return;
    }
    m_pTarget->setScaleX(m_fStartScaleX + m_fDeltaX * t);
    m_pTarget->setScaleY(m_fStartScaleY + m_fDeltaY * t);
}

CCScaleBy* CCScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

CCScaleBy* CCScaleBy::create(float duration, float scaleX, float scaleY)
{
    auto* scale = new CCScaleBy();
    return action_support::autoreleasedOrNull(scale, scale->initWithDuration(duration, scaleX, scaleY));
}

CCObject* CCScaleBy::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCScaleBy, CCScaleTo>(zone, this);
    copy->initWithDuration(m_fDuration, m_fEndScaleX, m_fEndScaleY);
    return copy;
}

void CCScaleBy::startWithTarget(CCNode* target)
{
    CCScaleTo::startWithTarget(target);
    // The end scale acts as a factor: start 2 and factor 1.5 give delta 2 * 1.5 - 2 = 1, ending at
    // 3.
    m_fDeltaX = m_fStartScaleX * m_fEndScaleX - m_fStartScaleX;
    m_fDeltaY = m_fStartScaleY * m_fEndScaleY - m_fStartScaleY;
}

// The reverse scales by the reciprocal factors, for example 2 becomes 0.5.
CCActionInterval* CCScaleBy::reverse() { return create(m_fDuration, 1 / m_fEndScaleX, 1 / m_fEndScaleY); }

// CCBlink

CCBlink* CCBlink::create(float duration, unsigned int blinks)
{
    auto* blink = new CCBlink();
    return action_support::autoreleasedOrNull(blink, blink->initWithDuration(duration, blinks));
}

bool CCBlink::initWithDuration(float duration, unsigned int blinks)
{
    CCActionInterval::initWithDuration(duration);
    m_nTimes = blinks;
    return true;
}

CCObject* CCBlink::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCBlink, CCActionInterval>(zone, this);
    copy->initWithDuration(m_fDuration, m_nTimes);
    return copy;
}

void CCBlink::update(float t)
{
    // Once the clock has reached the duration, updates leave visibility as it was.
    if (!m_pTarget || isDone()) {
        return;
    }
    // Each blink takes 1 / blinks of the progress, visible in its second half. With 4 blinks the
    // slice is 0.25: t = 0.1 hides the node (0.1 < 0.125) and t = 0.2 shows it.
    const float slice = 1.0f / static_cast<float>(m_nTimes);
    m_pTarget->setVisible(std::fmod(t, slice) > slice / 2);
}

CCActionInterval* CCBlink::reverse() { return create(m_fDuration, m_nTimes); }

// The fades

CCFadeIn* CCFadeIn::create(float duration)
{
    auto* fade = new CCFadeIn();
    return action_support::autoreleasedOrNull(fade, fade->initWithDuration(duration));
}

CCObject* CCFadeIn::copyWithZone(CCZone* zone) { return copyInto<CCFadeIn, CCActionInterval>(zone, this); }

void CCFadeIn::update(float t)
{
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) {
        // Opacity is truncated: t = 0.5 gives 127.
        rgba->setOpacity(static_cast<GLubyte>(255 * t));
    }
}

CCActionInterval* CCFadeIn::reverse() { return CCFadeOut::create(m_fDuration); }

CCFadeOut* CCFadeOut::create(float duration)
{
    auto* fade = new CCFadeOut();
    return action_support::autoreleasedOrNull(fade, fade->initWithDuration(duration));
}

CCObject* CCFadeOut::copyWithZone(CCZone* zone) { return copyInto<CCFadeOut, CCActionInterval>(zone, this); }

void CCFadeOut::update(float t)
{
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) {
        // Mirrors the fade-in: t = 0 gives 255 and t = 1 gives 0.
        rgba->setOpacity(static_cast<GLubyte>(255 * (1 - t)));
    }
}

CCActionInterval* CCFadeOut::reverse() { return CCFadeIn::create(m_fDuration); }

CCFadeTo* CCFadeTo::create(float duration, GLubyte opacity)
{
    auto* fade = new CCFadeTo();
    return action_support::autoreleasedOrNull(fade, fade->initWithDuration(duration, opacity));
}

bool CCFadeTo::initWithDuration(float duration, GLubyte opacity)
{
    CCActionInterval::initWithDuration(duration);
    m_toOpacity = opacity;
    return true;
}

CCObject* CCFadeTo::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCFadeTo, CCActionInterval>(zone, this);
    copy->initWithDuration(m_fDuration, m_toOpacity);
    return copy;
}

void CCFadeTo::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    if (CCRGBAProtocol* rgba = rgbaOf(target)) {
        // For a node without the protocol, the start opacity keeps its earlier value.
        m_fromOpacity = rgba->getOpacity();
    }
}

void CCFadeTo::update(float t)
{
    if (CCRGBAProtocol* rgba = rgbaOf(m_pTarget)) {
        // The opacities are promoted to int, so a fade down works: 200 to 100 at t = 0.5 gives
        // 150.
        const float opacity = m_fromOpacity + (m_toOpacity - m_fromOpacity) * t;
        rgba->setOpacity(static_cast<GLubyte>(opacity));
    }
}

// CCAnimate

CCAnimate::~CCAnimate()
{
    if (m_pAnimation) {
        m_pAnimation->release();
    }
    if (m_pOrigFrame) {
        m_pOrigFrame->release();
    }
}

CCAnimate* CCAnimate::create(CCAnimation* animation)
{
    auto* animate = new CCAnimate();
    return action_support::autoreleasedOrNull(animate, animate->initWithAnimation(animation));
}

bool CCAnimate::initWithAnimation(CCAnimation* animation)
{
    if (!CCAssert(animation, "the animation is null")) {
        return false;
    }
    const float single = animation->getDuration();
    // One pass of the animation times the loop count, for example 0.8 * 3 = 2.4.
    CCActionInterval::initWithDuration(single * static_cast<float>(animation->getLoops()));
    m_nNextFrame = 0;
    setAnimation(animation);
    m_pOrigFrame = nullptr;
    m_uExecutedLoops = 0;

    CCArray* frames = animation->getFrames();
    m_splitTimes.clear();
    m_splitTimes.reserve(frames ? frames->count() : 0);
    // Each frame starts at the delay units before it divided by the total: units 1, 2 and 1 (total
    // 4) give start times 0, 0.25 and 0.75.
    const float unit = single / animation->getTotalDelayUnits();
    float accumulated = 0;
    for (unsigned int i = 0; frames && i < frames->count(); ++i) {
        auto* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
        // A null frame ends the list of start times there.
        if (!frame) {
            break;
        }
        m_splitTimes.push_back(accumulated * unit / single);
        accumulated += frame->getDelayUnits();
    }
    return true;
}

void CCAnimate::setAnimation(CCAnimation* animation) { setRetained(m_pAnimation, animation); }

CCObject* CCAnimate::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCAnimate, CCActionInterval>(zone, this);
    auto* animation = static_cast<CCAnimation*>(m_pAnimation->copy());
    animation->autorelease();
    copy->initWithAnimation(animation);
    return copy;
}

void CCAnimate::startWithTarget(CCNode* target)
{
    CCActionInterval::startWithTarget(target);
    // Drops any frame kept from a previous run before capturing a new one.
    if (m_pOrigFrame) {
        m_pOrigFrame->release();
        m_pOrigFrame = nullptr;
    }
    auto* sprite = dynamic_cast<CCSprite*>(target);
    if (m_pAnimation->getRestoreFrame() && sprite) {
        // With the restore flag, the sprite's current frame is kept so stop can put it back.
        m_pOrigFrame = sprite->displayFrame();
        m_pOrigFrame->retain();
    }
    m_nNextFrame = 0;
    m_uExecutedLoops = 0;
}

void CCAnimate::stop()
{
    auto* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    if (m_pAnimation->getRestoreFrame() && sprite && m_pOrigFrame) {
        sprite->setDisplayFrame(m_pOrigFrame);
    }
    CCActionInterval::stop();
}

void CCAnimate::update(float t)
{
    if (t < 1.0f) {
        // Progress is scaled by the loop count. With 2 loops, t = 0.6 becomes 1.2, loop 1 starts
        // (resetting the next frame) and the progress inside it is 0.2.
        t *= static_cast<float>(m_pAnimation->getLoops());
        const auto loop = static_cast<unsigned int>(t);
        if (loop > m_uExecutedLoops) {
            m_nNextFrame = 0;
            ++m_uExecutedLoops;
        }
        t = std::fmod(t, 1.0f);
    }
    auto* sprite = dynamic_cast<CCSprite*>(m_pTarget);
    CCArray* frames = m_pAnimation->getFrames();
    // The count is the smaller of the start times and the current frames, so neither index runs
    // past its array.
    const int count = static_cast<int>(std::min<size_t>(m_splitTimes.size(), frames ? frames->count() : 0));
    // The scan starts at the next unshown frame and stops after the first one due, so each update
    // shows at most one new frame.
    for (int i = m_nNextFrame; i < count; ++i) {
        if (m_splitTimes[i] <= t) {
            auto* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i));
            if (sprite && frame->getSpriteFrame()) {
                sprite->setDisplayFrame(frame->getSpriteFrame());
            }
            m_nNextFrame = i + 1;
            break;
        }
    }
}

CCActionInterval* CCAnimate::reverse()
{
    CCArray* frames = m_pAnimation->getFrames();
    CCArray* reversed = CCArray::createWithCapacity(frames ? frames->count() : 0);
    // The frames are walked from last to first and copied; each copy is released after adding
    // because the array keeps its own reference.
    for (unsigned int i = frames ? frames->count() : 0; i > 0; --i) {
        auto* frame = static_cast<CCAnimationFrame*>(frames->objectAtIndex(i - 1));
        if (!frame) {
            continue;
        }
        CCObject* copy = frame->copy();
        reversed->addObject(copy);
        copy->release();
    }
    // The reversed animation keeps the original delay per unit and loop count.
    CCAnimation* animation = CCAnimation::animationWithAnimationFrames(
        reversed, m_pAnimation->getDelayPerUnit(), m_pAnimation->getLoops());
    // The restore-frame setting carries over to the reversed animation.
    animation->setRestoreFrame(m_pAnimation->getRestoreFrame());
    return create(animation);
}

} // namespace engine2d
