/*
 * Writes short test clips through libsndfile: a 440 Hz sine at the given amplitude, with the same
 * sample in every channel, in any format code that the helpers below combine.
 */
#include "tests/support/SoundClips.h"

#include <sndfile.h>

#include <cmath>
#include <vector>

namespace velorin_test {

bool writeClip(
    const std::string& path, int sndfileFormat, int channels, int rate, double seconds, double amplitude)
{
    SF_INFO info {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = sndfileFormat;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) {
        return false;
    }
    // The frame count is truncated, so 0.5 s at 44100 Hz gives 22050 frames.
    const long frames = static_cast<long>(seconds * rate);
    std::vector<float> samples(static_cast<size_t>(frames) * channels);
    for (long i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            samples[static_cast<size_t>(i * channels + c)]
                = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 440.0 * i / rate));
        }
    }
    // The file is closed even after a short write. Success needs both a full write and a clean
    // close.
    bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && ok;
}

// Each helper joins a container type with a sample encoding, ready to pass to writeClip.
int wavPcm16() { return SF_FORMAT_WAV | SF_FORMAT_PCM_16; }
int wavPcm24() { return SF_FORMAT_WAV | SF_FORMAT_PCM_24; }
int oggVorbis() { return SF_FORMAT_OGG | SF_FORMAT_VORBIS; }
int mp3() { return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; }
int caf() { return SF_FORMAT_CAF | SF_FORMAT_PCM_16; }
int flac() { return SF_FORMAT_FLAC | SF_FORMAT_PCM_16; }

} // namespace velorin_test
