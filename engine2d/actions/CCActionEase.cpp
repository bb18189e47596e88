/*
 * Wraps an inner interval action so that the ease keeps its own clock and hands the inner action a
 * remapped progress in update. Every create goes through one of two helpers that build the object,
 * run initWithAction and pass the object with the init result to autoreleasedOrNull.
 * initWithAction takes its duration from the inner action and retains it; the destructor releases
 * it. startWithTarget and stop forward to the inner action, and reverse builds an ease over the
 * inner action's reverse.
 */
#include "engine2d/actions/CCActionEase.h"

#include "engine2d/actions/ActionSupport.h"
#include "engine2d/platform/CCCommon.h"

#include <cmath>

namespace engine2d {

using action_support::copyInto;

namespace {

    // Shared factory for curves that take a rate; the result of initWithAction decides what
    // autoreleasedOrNull hands back.
    template <typename T> T* createRated(CCActionInterval* action, float rate)
    {
        auto* ease = new T();
        return action_support::autoreleasedOrNull(ease, ease->initWithAction(action, rate));
    }

    // Same as createRated for curves without a rate: the plain ease and the exponential ones.
    template <typename T> T* createPlain(CCActionInterval* action)
    {
        auto* ease = new T();
        return action_support::autoreleasedOrNull(ease, ease->initWithAction(action));
    }

} // namespace

// CCActionEase

CCActionEase::~CCActionEase()
{
    if (m_pOther) {
        m_pOther->release();
    }
}

CCActionEase* CCActionEase::create(CCActionInterval* action) { return createPlain<CCActionEase>(action); }

bool CCActionEase::initWithAction(CCActionInterval* action)
{
    // CCAssert yields a bool here, so a null inner action ends init with false and create passes
    // that failure on.
    if (!CCAssert(action, "the action is null")) {
        return false;
    }
    // The ease's clock runs over the inner action's duration as it stands at init, so both reach
    // progress 1 together.
    CCActionInterval::initWithDuration(action->getDuration());
    setRetained(m_pOther, action);
    return true;
}

CCObject* CCActionEase::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCActionEase, CCActionInterval>(zone, this);
    // The copy wraps a fresh autoreleased copy of the inner action, which initWithAction retains,
    // so the two eases never share an inner action.
    copy->initWithAction(action_support::autoreleasedCopy(m_pOther));
    return copy;
}

void CCActionEase::startWithTarget(CCNode* target)
{
    // The base class sets up the ease's own target and clock first; the inner action is then
    // started on the same node.
    CCActionInterval::startWithTarget(target);
    m_pOther->startWithTarget(target);
}

void CCActionEase::stop()
{
    // The inner action is stopped before the ease's own stop runs.
    m_pOther->stop();
    CCActionInterval::stop();
}

// The plain ease passes progress through unchanged.
void CCActionEase::update(float t) { m_pOther->update(t); }

CCActionInterval* CCActionEase::reverse() { return create(m_pOther->reverse()); }

// CCEaseRateAction

bool CCEaseRateAction::initWithAction(CCActionInterval* action, float rate)
{
    if (!CCActionEase::initWithAction(action)) {
        return false;
    }
    m_fRate = rate;
    return true;
}

CCObject* CCEaseRateAction::copyWithZone(CCZone* zone)
{
    auto* copy = copyInto<CCEaseRateAction, CCActionEase>(zone, this);
    copy->m_fRate = m_fRate;
    return copy;
}

// The curves

CCEaseIn* CCEaseIn::create(CCActionInterval* action, float rate)
{
    return createRated<CCEaseIn>(action, rate);
}

CCObject* CCEaseIn::copyWithZone(CCZone* zone) { return copyInto<CCEaseIn, CCEaseRateAction>(zone, this); }

// Rate 2 at t = 0.5 hands the inner action 0.25, so it starts slowly and catches up at the end.
void CCEaseIn::update(float t) { m_pOther->update(powf(t, m_fRate)); }

// The reverse stays an ease-in but with the reciprocal rate, for example 2 becomes 0.5.
CCActionInterval* CCEaseIn::reverse() { return create(m_pOther->reverse(), 1 / m_fRate); }

CCEaseOut* CCEaseOut::create(CCActionInterval* action, float rate)
{
    return createRated<CCEaseOut>(action, rate);
}

CCObject* CCEaseOut::copyWithZone(CCZone* zone) { return copyInto<CCEaseOut, CCEaseRateAction>(zone, this); }

// Rate 2 at t = 0.25 hands the inner action 0.5, so it moves fast early and slows at the end.
void CCEaseOut::update(float t) { m_pOther->update(powf(t, 1 / m_fRate)); }

CCActionInterval* CCEaseOut::reverse() { return create(m_pOther->reverse(), 1 / m_fRate); }

CCEaseInOut* CCEaseInOut::create(CCActionInterval* action, float rate)
{
    return createRated<CCEaseInOut>(action, rate);
}

CCObject* CCEaseInOut::copyWithZone(CCZone* zone)
{
    return copyInto<CCEaseInOut, CCEaseRateAction>(zone, this);
}

void CCEaseInOut::update(float t)
{
    // u runs from 0 to 2, and u < 1 picks the first half. Rate 2: t = 0.25 gives 0.5 * 0.25 =
    // 0.125, t = 0.75 gives 1 - 0.5 * 0.25 = 0.875, and t = 0.5 gives 0.5 from either branch, so
    // the curve joins without a jump.
    const float u = t * 2;
    if (u < 1) {
        m_pOther->update(0.5f * powf(u, m_fRate));
    } else {
        m_pOther->update(1.0f - 0.5f * powf(2 - u, m_fRate));
    }
}

CCActionInterval* CCEaseInOut::reverse() { return create(m_pOther->reverse(), m_fRate); }

CCEaseExponentialIn* CCEaseExponentialIn::create(CCActionInterval* action)
{
    return createPlain<CCEaseExponentialIn>(action);
}

CCObject* CCEaseExponentialIn::copyWithZone(CCZone* zone)
{
    return copyInto<CCEaseExponentialIn, CCActionEase>(zone, this);
}

// Without the t == 0 case the start would be 2^-10 - 0.001, a little above 0; at t = 1 the inner
// action gets 0.999.
void CCEaseExponentialIn::update(float t) { m_pOther->update(t == 0 ? 0 : exp2f(10 * (t - 1)) - 0.001f); }

// The exponential in and out curves are each other's reverse.
CCActionInterval* CCEaseExponentialIn::reverse() { return CCEaseExponentialOut::create(m_pOther->reverse()); }

CCEaseExponentialOut* CCEaseExponentialOut::create(CCActionInterval* action)
{
    return createPlain<CCEaseExponentialOut>(action);
}

CCObject* CCEaseExponentialOut::copyWithZone(CCZone* zone)
{
    return copyInto<CCEaseExponentialOut, CCActionEase>(zone, this);
}

// Without the t == 1 case the end would be 1 - 2^-10, short of 1.
void CCEaseExponentialOut::update(float t) { m_pOther->update(t == 1 ? 1 : 1 - exp2f(-10 * t)); }

CCActionInterval* CCEaseExponentialOut::reverse() { return CCEaseExponentialIn::create(m_pOther->reverse()); }

} // namespace engine2d
