// Fixture for tests of engine objects: records assertion reports, and after
// the test drains and drops the autorelease pools and checks that every
// LiveObject is gone.
#pragma once

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "tests/support/AssertRecorder.h"
#include "tests/support/LiveObject.h"

namespace velorin_test {

class EngineObjectTest : public ::testing::Test {
protected:
    // Stands in for the end of a drawn frame.
    static void drain() { engine2d::CCPoolManager::sharedPoolManager()->pop(); }

    void TearDown() override
    {
        engine2d::CCPoolManager::purgePoolManager();
        EXPECT_EQ(LiveObject::alive(), 0);
    }

    AssertRecorder asserts;
};

} // namespace velorin_test
