/*
 * Reads sound files through libsndfile as interleaved signed 16-bit frames. openSound is the one
 * gate for both whole-file decoding and streaming: it opens the file, refuses anything that is not
 * mono or stereo at a positive rate, and reports the reason once per path. decodeSoundFile reads
 * an effect in fixed chunks under a sample bound, while SoundFileStream keeps the handle open for
 * piecewise reads and seeks. isSoundFile makes the same channel and rate check without reporting.
 */
#include "audio/platform/SoundFile.h"

#include "engine2d/platform/Report.h"
#include "engine2d/support/InputLimits.h"

#include <sndfile.h>

#include <cstdarg>
#include <mutex>
#include <set>

namespace engine2d::audio {

namespace {

    // A file the game asks for again and again (an effect on every shot) is
    // reported once, not on every try.
    void reportOnce(const std::string& path, const char* format, ...)
    {
        // These statics are shared by every thread, and the set keeps each reported path for the
        // life of the process.
        static std::mutex lock;
        static std::set<std::string> reported;
        {
            std::lock_guard<std::mutex> guard(lock);
            // Insertion fails for a path already in the set, so every later report for that path
            // is dropped, whatever its message; the formatting then runs outside the lock.
            if (!reported.insert(path).second) {
                return;
            }
        }
        std::va_list arguments;
        va_start(arguments, format);
        engine2d::reportv(format, arguments);
        va_end(arguments);
    }

    // Opens a file for reading; reports why not.
    SNDFILE* openSound(const std::string& path, SF_INFO& info)
    {
        // Zeroed so no field left from an earlier use reaches sf_open.
        info = SF_INFO {};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        if (!file) {
            // With a null handle, sf_strerror gives the error of the last failed open.
            reportOnce(path, "audio: cannot read sound file %s: %s", path.c_str(), sf_strerror(nullptr));
            return nullptr;
        }
        if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
            reportOnce(path, "audio: sound file %s has %d channels at %d Hz; only mono and stereo play",
                path.c_str(), info.channels, info.samplerate);
            sf_close(file);
            return nullptr;
        }
        return file;
    }

} // namespace

bool decodeSoundFile(const std::string& path, DecodedSound& sound)
{
    SF_INFO info;
    SNDFILE* file = openSound(path, info);
    if (!file) {
        return false;
    }
    // Some readers (MP3) only estimate the length: read in pieces to the end
    // rather than trusting it, and stop as soon as the piece read passes the
    // bound, whatever the header said.
    const size_t limit = InputLimits::kMaxEffectSamples;
    const size_t channels = static_cast<size_t>(info.channels);
    // SF_COUNT_MAX stands for a length not known in advance.
    bool tooLong = info.frames > 0 && info.frames != SF_COUNT_MAX
        && static_cast<uint64_t>(info.frames) > limit / channels;
    std::vector<int16_t> samples;
    const long chunk = 16384;
    while (!tooLong) {
        size_t used = samples.size();
        // Grows by a whole chunk, reads into the tail, then shrinks to what was read, so samples
        // always holds whole frames.
        samples.resize(used + static_cast<size_t>(chunk) * channels);
        sf_count_t got = sf_readf_short(file, samples.data() + used, chunk);
        samples.resize(used + static_cast<size_t>(got > 0 ? got : 0) * channels);
        // Checked after each chunk, so decoding stops at most one chunk past the bound even when
        // the header gave no length.
        tooLong = samples.size() > limit;
        // A short read ends the loop at end of file or on an error; sf_error below tells the two
        // apart.
        if (got < chunk) {
            break;
        }
    }
    // sf_error is checked only when the length was accepted; a refused file reports the bound
    // instead.
    bool failed = !tooLong && sf_error(file) != SF_ERR_NO_ERROR;
    if (tooLong) {
        reportOnce(path, "audio: sound effect %s: more than %zu samples; refused", path.c_str(), limit);
    } else if (failed) {
        reportOnce(path, "audio: cannot decode sound file %s: %s", path.c_str(), sf_strerror(file));
    }
    sf_close(file);
    if (tooLong || failed) {
        return false;
    }
    // A file that opens but yields no frames is refused too, after it is closed.
    if (samples.empty()) {
        reportOnce(path, "audio: sound file %s holds no sound", path.c_str());
        return false;
    }
    sound.samples = std::move(samples);
    // openSound allowed only 1 or 2 channels, so this choice covers every case.
    sound.format = info.channels == 2 ? kFormatStereo16 : kFormatMono16;
    sound.frequency = info.samplerate;
    return true;
}

bool isSoundFile(const std::string& path)
{
    SF_INFO info {};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return false;
    }
    sf_close(file);
    // The same check as openSound, but silent, so probing a path never fills the report set.
    return info.channels >= 1 && info.channels <= 2 && info.samplerate > 0;
}

SoundFileStream::~SoundFileStream()
{
    if (m_file) {
        sf_close(m_file);
    }
}

bool SoundFileStream::open(const std::string& path)
{
    // Reopening first closes the previous file; if the new open fails, the stream is closed and
    // channels and rate keep their old values.
    if (m_file) {
        sf_close(m_file);
        m_file = nullptr;
    }
    SF_INFO info;
    m_file = openSound(path, info);
    if (!m_file) {
        return false;
    }
    m_channels = info.channels;
    m_rate = info.samplerate;
    return true;
}

long SoundFileStream::read(int16_t* samples, long frames)
{
    if (!m_file) {
        return 0;
    }
    sf_count_t got = sf_readf_short(m_file, samples, frames);
    // Negative counts from libsndfile are clamped to 0, which callers take as end of file.
    return got > 0 ? static_cast<long>(got) : 0;
}

// Succeeds only when sf_seek lands exactly on the requested frame; a stream with no file always
// fails.
bool SoundFileStream::seek(long frame) { return m_file && sf_seek(m_file, frame, SEEK_SET) == frame; }

} // namespace engine2d::audio
