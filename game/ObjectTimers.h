// Timers on the director's scheduler for an object that is not a node (a
// framework scene, a session controller), which has no schedule calls of
// its own. Each timer is known by its target and selector; scheduling a
// selector that is already pending only changes its interval.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace ObjectTimers {

// Calls the selector once, after the delay.
void runOnce(engine2d::CCObject* target, engine2d::SEL_SCHEDULE selector, float delay);
// Calls the selector every interval, the first time after the interval
// and the start delay.
void runEvery(
    engine2d::CCObject* target, engine2d::SEL_SCHEDULE selector, float interval, float startDelay = 0.0f);
void cancel(engine2d::CCObject* target, engine2d::SEL_SCHEDULE selector);
void cancelAll(engine2d::CCObject* target);

} // namespace ObjectTimers
