/*
 * Synthesizes every game sound from its file name and encodes it into the bundle with libsndfile.
 * writeSounds walks the music names, then the effect names. For each name, encode picks the
 * container from the extension, and synthesize builds mono samples at kRate whose pitch and length
 * come from nameHash. The encoder writes them to one scratch file, which is read back and deleted.
 * Ogg output then has its stream serial and page checksums rewritten, so the same names give the
 * same bytes. Because every call shares the single scratch path, calls to encode must run one
 * after another.
 */
#include "assets/bundle/Bundle.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace assets {

namespace {

    constexpr int kRate = 22050;

    std::uint32_t nameHash(const std::string& name)
    {
        // Each byte is xored in and then multiplied, with unsigned arithmetic wrapping modulo
        // 2^32. The whole name is hashed, extension included, so bgm_camera.mp3 and bgm_camera.ogg
        // get different pitches.
        std::uint32_t hash = 2166136261u;
        for (unsigned char c : name) {
            hash = (hash ^ c) * 16777619u;
        }
        return hash;
    }

    // Music: a slow four-note phrase that loops cleanly. Effects: a short
    // rising or falling chirp with a quick decay, its pitch from the name.
    std::vector<float> synthesize(const std::string& name, bool music)
    {
        const std::uint32_t hash = nameHash(name);
        // Music always lasts four seconds, one second per note. Effects last 0.25, 0.30, 0.35 or
        // 0.40 s by hash % 4; for example, 0.40 s is 8820 samples at kRate.
        const double seconds = music ? 4.0 : 0.25 + (hash % 4) * 0.05;
        std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
        // The root is 220 Hz raised by hash % 12 semitones: a remainder of 3 gives 220 * 2^(3/12)
        // ≈ 261.6 Hz.
        const double base = 220.0 * std::pow(2.0, (hash % 12) / 12.0);
        static const int phrase[] = { 0, 4, 7, 12 };
        double phase = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            double frequency, envelope;
            if (music) {
                // Whole seconds pick the note, so the phrase steps through root, +4, +7 and +12
                // semitones and comes back to the root when the loop restarts.
                const int note = static_cast<int>(t) % 4;
                frequency = base * std::pow(2.0, phrase[note] / 12.0);
                const double within = t - std::floor(t);
                // Each note rises over its first 50 ms (within * 20 reaches 1 there) and then
                // decays by a factor of e^-2 per second.
                envelope = 0.35 * std::min(1.0, within * 20) * std::exp(-within * 2);
            } else {
                // Bit 8 of the hash picks the sweep. A rising sweep ends at twice its starting 2 *
                // base; a falling one ends at half of it, which is base.
                frequency = base * 2 * (1 + ((hash >> 8) % 2 ? 1 : -0.5) * t / seconds);
                // A 5 ms attack, then a decay scaled to the sound's length, so every effect ends
                // near e^-8 of its peak whatever its duration.
                envelope = 0.6 * std::min(1.0, t * 200) * std::exp(-t * 8 / seconds);
            }
            // Phase is accumulated rather than computed as frequency * t, so the wave stays
            // continuous while the frequency glides or jumps to the next note.
            phase += 2 * M_PI * frequency / kRate;
            // The sound is a fundamental plus a softer octave. The sum is at most 1.3 times the
            // envelope, so peaks of 0.35 and 0.6 keep it inside ±1.
            samples[i] = static_cast<float>(envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
        }
        return samples;
    }

    int formatFor(const std::string& name)
    {
        // A name with no dot makes rfind return npos, and npos + 1 wraps to 0. The whole name is
        // then compared, and it falls through to WAV.
        const std::string extension = name.substr(name.rfind('.') + 1);
        if (extension == "mp3") {
            return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
        }
        if (extension == "ogg") {
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        }
        if (extension == "aif") {
            return SF_FORMAT_AIFF | SF_FORMAT_PCM_16;
        }
        if (extension == "caf") {
            return SF_FORMAT_CAF | SF_FORMAT_PCM_16;
        }
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    }

    std::uint32_t oggCrc(const std::uint8_t* bytes, std::size_t length)
    {
        // This is the Ogg page checksum: an MSB-first CRC-32 that starts at zero and has no final
        // xor.
        std::uint32_t crc = 0;
        for (std::size_t i = 0; i < length; ++i) {
            crc ^= static_cast<std::uint32_t>(bytes[i]) << 24;
            for (int bit = 0; bit < 8; ++bit) {
                crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
            }
        }
        return crc;
    }

    // The Ogg writer picks a random stream serial number; a fixed one (and the
    // page checksums that cover it) makes the file the same on every run.
    void fixOggSerial(std::vector<std::uint8_t>& bytes)
    {
        std::size_t at = 0;
        // The loop walks page by page. Each page starts with the capture pattern and a 27-byte
        // header whose byte 26 counts the segment-table entries; the walk stops at the first spot
        // that is not a whole page.
        while (at + 27 <= bytes.size() && std::equal(bytes.begin() + at, bytes.begin() + at + 4, "OggS")) {
            const std::size_t segments = bytes[at + 26];
            if (at + 27 + segments > bytes.size()) {
                return;
            }
            // A page's length is the header, plus the segment table, plus the sum of the lacing
            // values. For example, segments of 255, 255 and 10 give 27 + 3 + 520 = 550 bytes.
            std::size_t length = 27 + segments;
            for (std::size_t s = 0; s < segments; ++s) {
                length += bytes[at + 27 + s];
            }
            if (at + length > bytes.size()) {
                return;
            }
            // Bytes 14–17 hold the stream serial and bytes 22–25 the checksum. The checksum field
            // must be zero while the CRC is taken, and the result is then stored little-endian.
            for (int i = 0; i < 4; ++i) {
                bytes[at + 14 + i] = static_cast<std::uint8_t>(0x56 + i);
                bytes[at + 22 + i] = 0;
            }
            const std::uint32_t crc = oggCrc(&bytes[at], length);
            for (int i = 0; i < 4; ++i) {
                bytes[at + 22 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
            }
            at += length;
        }
    }

    // libsndfile writes to files: encode beside the bundle, read the bytes back.
    std::vector<std::uint8_t> encode(const std::string& scratch, const std::string& name, bool music)
    {
        SF_INFO info {};
        info.samplerate = kRate;
        info.channels = 1;
        info.format = formatFor(name);
        SNDFILE* file = sf_open(scratch.c_str(), SFM_WRITE, &info);
        if (!file) {
            // The caller gets an empty byte vector when the scratch file cannot be created.
            return {};
        }
        const std::vector<float> samples = synthesize(name, music);
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        // Closing flushes the encoder and finishes the headers, so it has to happen before the
        // file is read back.
        sf_close(file);
        std::ifstream in(scratch, std::ios::binary);
        std::vector<std::uint8_t> bytes(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::remove(scratch.c_str());
        if ((info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG) {
            fixOggSerial(bytes);
        }
        return bytes;
    }

} // namespace

void writeSounds(Output& out)
{
    const std::vector<std::string> music = { "music_1.mp3", "music_6.mp3", "music_3.mp3", "music_01_jp.mp3" };
    const std::vector<std::string> effects = { "bgm_coin_01.mp3", "bgm_coin_02.mp3", "bgm_coin_03.mp3",
        "bgm_net.mp3", "bgm_fire.aif", "bgm_button.aif", "bgm_laser.aif", "bgm_rayover.wav",
        "bgm_change_cannon.mp3", "LevinStorm_explode_sound.wav", "LevinStorm_shooting_sound.wav",
        "bgm_box.ogg", "bgm_go.ogg", "bgm_so.ogg", "3secondscountdown.caf", "bgm_camera.mp3",
        "bgm_camera.ogg", "bgm_ach.ogg", "sound_GamePause.mp3", "sound_LevelUp.mp3", "sound_Achievement.mp3",
        "sound_OpenChest_0.mp3", "sound_OpenChest_1.mp3", "sound_anniu_01.wav", "music_win_01.ogg",
        "music_end_01.ogg", "effect_ui_03.ogg", "bgm_surf.ogg", "sound_box_01.wav", "sound_box_02.mp3",
        "turnRun.mp3", "turnSucceed.mp3", "turnFailed.mp3" };
    const std::string scratch = out.folder() + "/.sound-scratch";
    for (const std::string& name : music) {
        out.write(name, encode(scratch, name, true));
    }
    for (const std::string& name : effects) {
        out.write(name, encode(scratch, name, false));
    }
}

} // namespace assets
