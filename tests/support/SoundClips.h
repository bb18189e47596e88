// Short sound files made at test time with libsndfile: a 440 Hz sine of a
// given length in any format libsndfile writes.
#pragma once

#include <string>

namespace velorin_test {

// False when libsndfile cannot write the file.
bool writeClip(const std::string& path, int sndfileFormat, int channels, int rate, double seconds,
    double amplitude = 0.5);

// libsndfile format codes.
int wavPcm16();
int wavPcm24();
int oggVorbis();
int mp3();
int caf();
int flac();

} // namespace velorin_test
