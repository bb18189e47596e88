// Sound files read through libsndfile, which recognises the format by the
// file's content (WAV, AIFF, CAF, Ogg Vorbis, MP3 and more), never by its
// name. Everything is delivered as signed 16-bit interleaved PCM with the
// file's own channel count (1 or 2) and rate, the forms OpenAL takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace engine2d::audio {

// OpenAL buffer formats.
constexpr int kFormatMono8 = 0x1100;
constexpr int kFormatMono16 = 0x1101;
constexpr int kFormatStereo8 = 0x1102;
constexpr int kFormatStereo16 = 0x1103;

struct DecodedSound {
    std::vector<int16_t> samples; // interleaved
    int format = 0;
    int frequency = 0;
};

// Decodes a whole effect file. A file of more than
// InputLimits::kMaxEffectSamples samples is refused, stopped as soon as the
// decoding passes the bound. On failure returns false; the first failure of
// a path is reported in one line on standard error.
bool decodeSoundFile(const std::string& path, DecodedSound& sound);

// Whether libsndfile recognises the file as a sound it can play.
bool isSoundFile(const std::string& path);

// A file read in pieces, for music streamed while it plays.
class SoundFileStream {
public:
    SoundFileStream() = default;
    ~SoundFileStream();
    SoundFileStream(const SoundFileStream&) = delete;
    SoundFileStream& operator=(const SoundFileStream&) = delete;

    // On failure returns false (reported as for decodeSoundFile).
    bool open(const std::string& path);
    bool isOpen() const { return m_file != nullptr; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_rate; }
    int format() const { return m_channels == 2 ? kFormatStereo16 : kFormatMono16; }

    // Reads up to `frames` frames into `samples`; returns the frames read,
    // 0 at the end of the file.
    long read(int16_t* samples, long frames);
    // Moves to a frame; false when the file cannot seek there.
    bool seek(long frame);

private:
    SNDFILE* m_file = nullptr;
    int m_channels = 0;
    int m_rate = 0;
};

} // namespace engine2d::audio
