/*
 * Tests the OpenAL sound engine behind the shared platform engine. The tests cover how effects get
 * sources within source groups and how locked sources are passed over. They check that failed or
 * oversized loads are refused and logged, that files decode by content, that the buffer table
 * grows, and how mute and disabling act. Ids from playEffect are OpenAL source names, which the
 * direct alGetSourcei calls rely on.
 */
#include "audio/SimpleAudioEngine.h"
#include "audio/platform/CDAudioManager.h"
#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/CDSoundSource.h"
#include "audio/platform/PlatformAudioEngine.h"
#include "audio/platform/SoundFile.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "tests/audio/AudioTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <vector>

using namespace engine2d::audio;
using velorin_test::AudioTest;

namespace {

PlatformAudioEngine* platformEngine() { return PlatformAudioEngine::sharedEngine(); }

// Counts newline characters, so each logged message ending in one counts once; empty text gives 0.
int countLines(const std::string& text)
{
    int lines = 0;
    for (char c : text) {
        lines += c == '\n';
    }
    return lines;
}

class SoundEngineTest : public AudioTest {
protected:
    // A fatal failure here keeps the test body from running when no sound device opened.
    void SetUp() override { ASSERT_TRUE(platformEngine()->soundEngine()->functioning()); }
};

TEST_F(SoundEngineTest, EffectsPlayOnDistinctSourcesAndTheThirtyThirdTakesTheFirst)
{
    // A 2 s clip keeps every source busy while the rest are requested.
    const std::string effect = clip("shot.wav", velorin_test::wavPcm16(), 2.0);
    CDSoundEngine* engine = platformEngine()->soundEngine();
    ASSERT_EQ(engine->sourceTotal(), kMaxSources);

    std::vector<uint32_t> ids;
    for (int i = 0; i < kMaxSources; ++i) {
        ids.push_back(platformEngine()->playEffect(effect, true));
    }
    // Distinct ids show no source was handed out twice, and neither failure code is among them.
    std::set<uint32_t> distinct(ids.begin(), ids.end());
    EXPECT_EQ(distinct.size(), static_cast<size_t>(kMaxSources));
    EXPECT_EQ(distinct.count(kNothingPlayed) + distinct.count(kNoFreeSource), 0u);

    // All 32 busy: the interruptible group cuts off the first sound.
    EXPECT_EQ(platformEngine()->playEffect(effect, true), ids[0]);
    // The next request takes the second, so sources are cut off oldest first.
    EXPECT_EQ(platformEngine()->playEffect(effect, true), ids[1]);
}

TEST_F(SoundEngineTest, NonInterruptibleGroupWithEveryPlayingSourceRefuses)
{
    const std::string effect = clip("loop.wav");
    CDSoundEngine* engine = platformEngine()->soundEngine();
    // Group 0 gets 2 sources and group 1 the other 30; playEffect draws from group 0, as the
    // disabled-group case below shows.
    engine->defineSourceGroups({ 2, 30 });
    engine->setSourceGroupNonInterruptible(0, true);
    uint32_t first = platformEngine()->playEffect(effect, true);
    uint32_t second = platformEngine()->playEffect(effect, true);
    EXPECT_NE(first, second);
    // Both sources of the group are playing and it may not cut one off, so the answer is
    // kNoFreeSource rather than kNothingPlayed.
    EXPECT_EQ(platformEngine()->playEffect(effect, true), kNoFreeSource);

    platformEngine()->stopEffect(first);
    EXPECT_EQ(platformEngine()->playEffect(effect, true), first);

    engine->setSourceGroupEnabled(0, false);
    EXPECT_FALSE(engine->sourceGroupEnabled(0));
    // A disabled group plays nothing and reports kNothingPlayed.
    EXPECT_EQ(platformEngine()->playEffect(effect, false), kNothingPlayed);
    engine->setSourceGroupEnabled(0, true);
    EXPECT_NE(platformEngine()->playEffect(effect, false), kNothingPlayed);
}

TEST_F(SoundEngineTest, LockedSourceIsSkippedUntilReleased)
{
    const std::string effect = clip("lock.wav");
    CDSoundEngine* engine = platformEngine()->soundEngine();
    engine->defineSourceGroups({ 2 });
    CDSoundSource* held = platformEngine()->soundSourceForFile(effect);
    ASSERT_NE(held, nullptr);
    held->retain();
    // After the pop only the retain keeps the held source alive; while it lives, the four plays
    // all land on the group's other source.
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(platformEngine()->playEffect(effect, false), held->sourceId());
    }
    // The id is read first because the release may free the object.
    ALuint heldId = held->sourceId();
    held->release();
    std::set<uint32_t> ids
        = { platformEngine()->playEffect(effect, false), platformEngine()->playEffect(effect, false) };
    EXPECT_EQ(ids.count(heldId), 1u);
}

TEST_F(SoundEngineTest, MissingOrCorruptFileIsReportedOnceAndRetriedLater)
{
    struct Case {
        const char* name;
        const char* bytes; // null: no file
    };
    // A missing file, bytes that only begin like an Ogg stream, and an empty file.
    const Case cases[] = { { "absent.wav", nullptr }, { "corrupt.ogg", "OggS but not really an ogg file" },
        { "empty.mp3", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes) {
            bundle.write(c.name, c.bytes);
        }
        // Both attempts are captured together, so a single line means the second failure was not
        // logged again.
        testing::internal::CaptureStderr();
        uint32_t first = platformEngine()->playEffect(c.name, false);
        uint32_t second = platformEngine()->playEffect(c.name, false);
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(first, kNothingPlayed);
        EXPECT_EQ(second, kNothingPlayed);
        EXPECT_EQ(countLines(log), 1) << log;
        EXPECT_NE(log.find(c.name), std::string::npos) << log;

        // The failure leaves nothing behind: a good file under the name plays.
        clip(c.name);
        // The earlier failure is not remembered for the name, so the new file under it loads.
        EXPECT_NE(platformEngine()->playEffect(c.name, false), kNothingPlayed);
    }
}

// A small compressed file can stand for hours of sound: an effect past the
// bound on its decoded length is refused, and one just within it plays.
TEST_F(SoundEngineTest, EffectsPastTheDecodedLengthBoundAreRefused)
{
    struct Case {
        const char* name;
        int format;
        double seconds; // of 48 kHz stereo silence; a minute is the bound
        bool plays;
    };
    const Case cases[] = {
        { "minute.flac", velorin_test::flac(), 60.0, true },
        { "longer.flac", velorin_test::flac(), 61.0, false },
        { "longer.wav", velorin_test::wavPcm16(), 61.0, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At 48000 Hz and 2 channels a minute is 48000 × 2 × 60 = 5760000 samples, the number in
        // the refusal.
        ASSERT_TRUE(velorin_test::writeClip(bundle.path() + "/" + c.name, c.format, 2, 48000, c.seconds, 0.0));
        testing::internal::CaptureStderr();
        // Preloading and then playing the same file yields at most one log line, so a refusal is
        // reported once.
        platformEngine()->preloadEffect(c.name);
        uint32_t id = platformEngine()->playEffect(c.name, false);
        const std::string log = testing::internal::GetCapturedStderr();
        if (c.plays) {
            EXPECT_NE(id, kNothingPlayed);
            EXPECT_EQ(log, "");
        } else {
            EXPECT_EQ(id, kNothingPlayed);
            EXPECT_EQ(countLines(log), 1) << log;
            EXPECT_NE(log.find(std::string(c.name) + ": more than 5760000 samples; refused"), std::string::npos)
                << log;
        }
    }
}

TEST_F(SoundEngineTest, FilesDecodeByContentWhateverTheirName)
{
    struct Case {
        const char* name;
        int format;
        int channels;
    };
    // Extensions and letter case do not match the contents (a WAV named .mp3, Vorbis named .aif),
    // so loading must go by the bytes.
    const Case cases[] = {
        { "effect.WAV", velorin_test::wavPcm16(), 1 },
        { "bgm_ach.ogg", velorin_test::oggVorbis(), 2 },
        { "coin.mp3", velorin_test::mp3(), 1 },
        { "countdown.caf", velorin_test::caf(), 2 },
        { "wav_named.mp3", velorin_test::wavPcm16(), 2 },
        { "deep.wav", velorin_test::wavPcm24(), 1 },
        { "fire.aif", velorin_test::oggVorbis(), 1 },
    };
    CDSoundEngine* engine = platformEngine()->soundEngine();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        clip(c.name, c.format, 0.25, c.channels);
        // Loads into buffer id i; the duration must be within 0.06 s of the 0.25 s clip and the
        // rate the 44100 Hz that clip writes.
        ASSERT_TRUE(engine->loadBuffer(i, c.name));
        EXPECT_NEAR(engine->bufferDurationInSeconds(i), 0.25, 0.06);
        EXPECT_EQ(engine->bufferFrequencyInHertz(i), 44100);
        EXPECT_NE(platformEngine()->playEffect(c.name, false), kNothingPlayed);
    }
}

TEST_F(SoundEngineTest, MoreThanTwoChannelsFailToLoad)
{
    const std::string name = clip("surround.wav", velorin_test::wavPcm16(), 0.1, 3);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platformEngine()->playEffect(name, false), kNothingPlayed);
    EXPECT_EQ(countLines(testing::internal::GetCapturedStderr()), 1);
}

TEST_F(SoundEngineTest, BufferTableGrowsInSteps)
{
    CDSoundEngine* engine = platformEngine()->soundEngine();
    // 44100 stereo frames of 16 bits are 44100 × 2 × 2 = 176400 bytes, one second at 44100 Hz.
    const std::vector<int16_t> second(44100 * 2, 0); // 176400 bytes of 16-bit stereo
    // The table starts with 64 buffers; loading id 64 grows it by 16 to 80, and id 80 grows it to
    // 96.
    EXPECT_EQ(engine->bufferTotal(), 64);
    ASSERT_TRUE(engine->loadBufferFromData(64, second.data(), kFormatStereo16, 176400, 44100));
    EXPECT_EQ(engine->bufferTotal(), 80);
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(64), 1.0f);
    ASSERT_TRUE(engine->loadBufferFromData(80, second.data(), kFormatStereo16, 176400, 44100));
    EXPECT_EQ(engine->bufferTotal(), 96);

    // A negative id is refused; null data marks buffer 3 as failed, and a failed buffer reports -1
    // as its duration.
    EXPECT_FALSE(engine->loadBufferFromData(-1, second.data(), kFormatStereo16, 176400, 44100));
    EXPECT_FALSE(engine->loadBufferFromData(3, nullptr, kFormatStereo16, 0, 44100));
    EXPECT_EQ(engine->bufferState(3), CDSoundEngine::kBufferFailed);
    EXPECT_FLOAT_EQ(engine->bufferDurationInSeconds(3), -1.0f);

    EXPECT_TRUE(engine->unloadBuffer(64));
    EXPECT_FALSE(engine->validateBufferId(64));
    EXPECT_EQ(engine->playSound(64, 0, 1, 0, 1, false), kNothingPlayed);
}

TEST_F(SoundEngineTest, MuteKeepsTheMasterGainAndDisablingStopsEverything)
{
    const std::string effect = clip("mute.wav", velorin_test::wavPcm16(), 2.0);
    CDSoundEngine* engine = platformEngine()->soundEngine();
    engine->setMasterGain(0.6f);
    // Mute sets the OpenAL listener gain to 0 but keeps the master gain; a gain set while muted is
    // the one applied on unmute, 0.4 rather than 0.6.
    engine->setMute(true);
    EXPECT_FLOAT_EQ(engine->masterGain(), 0.6f);
    ALfloat listener = 1.0f;
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.0f);
    engine->setMasterGain(0.4f);
    engine->setMute(false);
    alGetListenerf(AL_GAIN, &listener);
    EXPECT_FLOAT_EQ(listener, 0.4f);

    uint32_t id = platformEngine()->playEffect(effect, true);
    ASSERT_NE(id, kNothingPlayed);
    // Disabling stops sounds already playing and refuses new ones.
    engine->setEnabled(false);
    ALint state = AL_PLAYING;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_STOPPED);
    EXPECT_EQ(platformEngine()->playEffect(effect, false), kNothingPlayed);
}

} // namespace
