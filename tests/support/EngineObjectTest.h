// Fixture for tests of engine objects: counts assertion reports, and after
// the test drains and drops the autorelease pools and checks that every
// LiveObject is gone.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/LiveObject.h"

namespace velorin_test {

class EngineObjectTest : public ::testing::Test {
protected:
    // Stands in for the end of a drawn frame.
    static void drain() { engine2d::CCPoolManager::sharedPoolManager()->pop(); }

    // The latest assertion report named this checking function.
    bool lastReportFrom(const std::string& function) const { return asserts.lastReportFrom(function); }

    void TearDown() override
    {
        engine2d::CCPoolManager::purgePoolManager();
        EXPECT_EQ(LiveObject::alive(), 0);
    }

    AssertCounter asserts;
};

} // namespace velorin_test
