// Drives the shared director through the frame driver on the fixed-step clock,
// one display refresh at a time, and records what a scheduled probe sees. Each
// test ends with the director purged (in a temporary home, as the purge saves
// the key-value store when there is one).
#pragma once

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace velorin_test {

// A per-frame update target that keeps every time step it is given.
class StepProbe : public engine2d::CCObject {
public:
    void update(float dt) override
    {
        steps.push_back(dt);
        if (onUpdate) {
            onUpdate();
        }
    }

    std::vector<float> steps;
    std::function<void()> onUpdate;
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine2d::FrameClock::setMode(engine2d::FrameClock::FixedStep);
        director->setAnimationInterval(1.0 / 60);
        director->startAnimation();
        // One tick settles what earlier tests left (a pending zero step).
        engine2d::FrameDriver::refresh();
        director->getScheduler()->scheduleUpdateForTarget(probe, 0, false);
    }

    void TearDown() override
    {
        director->resume();
        // Purging drops the scenes and stops the animation.
        director->end();
        director->mainLoop();
        director->getScheduler()->unscheduleAllSelectorsForTarget(probe);
        probe->release();
        engine2d::CCDirectorCaller::destroy();
        engine2d::FrameClock::setMode(engine2d::FrameClock::RealTime);
        // Later tests start with no pools.
        engine2d::CCPoolManager::purgePoolManager();
    }

    // Runs n display refreshes; returns the number of director ticks.
    int refresh(int n = 1)
    {
        int calls = 0;
        for (int i = 0; i < n; ++i) {
            calls += engine2d::FrameDriver::refresh();
        }
        return calls;
    }

    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    StepProbe* probe = new StepProbe();
    AssertCounter asserts;
    TempHome home;
};

} // namespace velorin_test
