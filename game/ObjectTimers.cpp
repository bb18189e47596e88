/*
 * Forwards each timer call to the director's scheduler, which keys timers by target and selector;
 * runOnce and runEvery differ only in repeat count and start delay.
 */
#include "game/ObjectTimers.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"

using namespace engine2d;

namespace ObjectTimers {

namespace {

    CCScheduler* scheduler() { return CCDirector::sharedDirector()->getScheduler(); }

} // namespace

void runOnce(CCObject* target, SEL_SCHEDULE selector, float delay)
{
    // A repeat count of 0 means a single call, after the delay.
    scheduler()->scheduleSelector(selector, target, delay, false, 0, 0.0f);
}

void runEvery(CCObject* target, SEL_SCHEDULE selector, float interval, float startDelay)
{
    scheduler()->scheduleSelector(selector, target, interval, false, kCCRepeatForever, startDelay);
}

void cancel(CCObject* target, SEL_SCHEDULE selector) { scheduler()->unscheduleSelector(selector, target); }

void cancelAll(CCObject* target) { scheduler()->unscheduleAllSelectorsForTarget(target); }

} // namespace ObjectTimers
