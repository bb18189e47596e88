// Short sound files made at test time with libsndfile, and the audio engine
// ended between tests so that each starts from a fresh one.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TempBundle.h"

namespace velorin_test {

// libsndfile major formats and encodings.
struct ClipFormat {
    int sndfileFormat;
    const char* name;
};

// A sine clip of the given length; false when libsndfile cannot write it.
bool writeClip(const std::string& path, int sndfileFormat, int channels, int rate, double seconds,
               double amplitude = 0.5);
int wavPcm16();
int wavPcm24();
int oggVorbis();
int mp3();
int caf();

// Ends the audio engine and everything under it after each test.
class AudioTest : public ::testing::Test {
protected:
    void TearDown() override;

    // A clip in the bundle under `name`; returns the name.
    std::string clip(const std::string& name, int format = wavPcm16(), double seconds = 0.2, int channels = 1);

    TempBundle bundle;
};

} // namespace velorin_test
