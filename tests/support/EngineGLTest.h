// Fixture for tests that draw through the engine: a fresh headless GL
// context, and around each test a cleared GL state cache, no shared shader
// cache or configuration left from an earlier context, and a standard-density
// phone.
#pragma once

#include <gtest/gtest.h>

#include "engine2d/platform/CCConfiguration.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "tests/support/EngineReset.h"
#include "tests/support/HeadlessGL.h"

namespace velorin_test {

class EngineGLTest : public ::testing::Test {
protected:
    explicit EngineGLTest(int width = 64, int height = 64)
        : gl(width, height)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        resetEngineGL();
    }

    void TearDown() override { resetEngineGL(); }

    static void resetEngineGL()
    {
        engine2d::CCShaderCache::purgeSharedShaderCache();
        engine2d::CCConfiguration::purgeConfiguration();
        engine2d::ccGLInvalidateStateCache();
        useStandardDevice();
    }

    HeadlessGL gl;
};

} // namespace velorin_test
