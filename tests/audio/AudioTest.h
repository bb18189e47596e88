// Fixture of the audio tests: a fresh bundle for the clips a test makes, and
// the audio engine ended after each test so that the next starts anew.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/SoundClips.h"
#include "tests/support/TempBundle.h"

namespace velorin_test {

class AudioTest : public ::testing::Test {
protected:
    void TearDown() override;

    // A sine clip in the bundle under `name`; returns the name.
    std::string clip(
        const std::string& name, int format = wavPcm16(), double seconds = 0.2, int channels = 1);

    TempBundle bundle;
};

} // namespace velorin_test
