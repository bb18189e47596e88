/*
 * Exercises the audio stack through the facade, the platform engine and the shared CDAudioManager,
 * with AudioSession standing in for the system audio session. The tests check volume clamping,
 * effect ids, mute forwarding, how each mode maps to a session category and whether music may
 * play, background music on its own channel next to a second channel, completion callbacks and
 * unreadable files. The interruption tests call beginInterruption and endInterruption on the
 * session, then tick the director's scheduler by hand so that activation retries happen at known
 * clock times.
 */
#include "audio/SimpleAudioEngine.h"
#include "audio/platform/AudioSession.h"
#include "audio/platform/CDAudioManager.h"
#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/PlatformAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "tests/audio/AudioTest.h"
#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace engine2d::audio;
using velorin_test::AudioTest;

namespace {

// The mode test depends on this: after CDAudioManager::end(), the next call returns a manager in
// its default mode.
CDAudioManager* manager() { return CDAudioManager::sharedManager(); }

TEST_F(AudioTest, FacadeClampsVolumes)
{
    struct Case {
        float given;
        float set;
    };
    // Each case pairs a requested volume with the value read back: 1.7 clamps to 1.0, -0.2 clamps
    // to 0.0, and in-range values come back unchanged.
    const Case cases[]
        = { { 1.7f, 1.0f }, { -0.2f, 0.0f }, { 0.35f, 0.35f }, { 0.0f, 0.0f }, { 1.0f, 1.0f } };
    auto* facade = engine2d::SimpleAudioEngine::sharedEngine();
    for (const Case& c : cases) {
        facade->setBackgroundMusicVolume(c.given);
        EXPECT_FLOAT_EQ(facade->getBackgroundMusicVolume(), c.set) << c.given;
        facade->setEffectsVolume(c.given);
        // The effects volume is read from the platform engine rather than the facade, so this
        // checks that the facade passes the clamped value on.
        EXPECT_FLOAT_EQ(PlatformAudioEngine::sharedEngine()->effectsVolume(), c.set) << c.given;
    }
}

TEST_F(AudioTest, FacadePlaysEffectsAndMuteChangesOnlyOnChange)
{
    auto* facade = engine2d::SimpleAudioEngine::sharedEngine();
    const std::string effect = clip("bgm_net.mp3", velorin_test::mp3());
    // Two plays of the same clip must return distinct ids, and neither may be kNothingPlayed,
    // which a missing file returns.
    unsigned int first = facade->playEffect(effect.c_str());
    unsigned int second = facade->playEffect(effect.c_str());
    EXPECT_NE(first, second);
    EXPECT_NE(first, engine2d::SimpleAudioEngine::kNothingPlayed);
    EXPECT_EQ(facade->playEffect("no_such_effect.wav"), engine2d::SimpleAudioEngine::kNothingPlayed);

    PlatformAudioEngine* platform = PlatformAudioEngine::sharedEngine();
    platform->setMute(true);
    EXPECT_TRUE(manager()->mute());
    // Changed underneath; the same value again must not reach the manager.
    manager()->setMute(false);
    // This is the same value the platform already holds, so it is expected to be dropped and the
    // manager stays unmuted.
    platform->setMute(true);
    EXPECT_FALSE(manager()->mute());
}

TEST_F(AudioTest, ModesChooseTheCategoryAndWhetherMusicMayPlay)
{
    struct Case {
        int mode;
        bool otherAudio;
        const char* category;
        bool music;
    };
    // Mode 2 appears twice: with other audio playing it falls back to ambient and refuses music,
    // and without it behaves like kAMM_FxPlusMusic.
    const Case cases[] = {
        { kAMM_FxOnly, false, AudioSession::kCategoryAmbient, false },
        { kAMM_FxPlusMusic, true, AudioSession::kCategorySoloAmbient, true },
        { kAMM_FxPlusMusicIfNoOtherAudio, true, AudioSession::kCategoryAmbient, false },
        { kAMM_FxPlusMusicIfNoOtherAudio, false, AudioSession::kCategorySoloAmbient, true },
        { kAMM_MediaPlayback, true, AudioSession::kCategoryPlayback, true },
        { kAMM_PlayAndRecord, false, AudioSession::kCategoryPlayAndRecord, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Set before setMode, because the expected category and music permission depend on this
        // state when the mode is applied.
        AudioSession::sharedInstance().setOtherAudioPlaying(c.otherAudio);
        manager()->setMode(c.mode);
        EXPECT_EQ(manager()->audioSessionCategory(), c.category);
        // Checking the session as well as the manager shows the category is pushed to the session,
        // not only stored.
        EXPECT_EQ(AudioSession::sharedInstance().category(), c.category);
        EXPECT_EQ(manager()->willPlayBackgroundMusic(), c.music);
    }
    // Created without configuration: mode 2.
    CDAudioManager::end();
    EXPECT_EQ(manager()->mode(), kAMM_FxPlusMusicIfNoOtherAudio);
}

TEST_F(AudioTest, MusicLoadsInModeZeroAndStartsWhenTheModeAllows)
{
    const std::string music = clip("music_1.mp3", velorin_test::mp3(), 2.0, 2);
    manager()->setMode(kAMM_FxOnly);
    // In kAMM_FxOnly the file is loaded but not started, so the source reports Loaded and nothing
    // plays.
    manager()->playBackgroundMusic(music, true);
    EXPECT_EQ(manager()->backgroundMusic()->state(), CDLongAudioSource::kLASStateLoaded);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());

    manager()->setMode(kAMM_FxPlusMusic);
    // After switching to a mode that allows music, resume starts the source that is already
    // loaded.
    manager()->resumeBackgroundMusic();
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());
    // The music streams: its position moves on while frames run.
    EXPECT_TRUE(
        velorin_test::runFramesUntil([] { return manager()->backgroundMusic()->currentTime() > 0.05; }, 60));

    // Playing the loaded file again starts it from the beginning.
    manager()->playBackgroundMusic(music, true);
    EXPECT_LT(manager()->backgroundMusic()->currentTime(), 0.05);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());

    manager()->pauseBackgroundMusic();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    manager()->setMute(true);
    // Resuming while muted must leave the music paused.
    manager()->resumeBackgroundMusic();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, TheTwoChannelsPlayIndependently)
{
    const std::string music = clip("music_6.mp3", velorin_test::wavPcm16(), 1.0);
    const std::string other = clip("mine.ogg", velorin_test::oggVorbis(), 1.0);
    manager()->setMode(kAMM_FxPlusMusic);
    manager()->playBackgroundMusic(music, true);
    // The right channel gets its own source, not flagged as background music, so pausing the music
    // leaves it playing.
    CDLongAudioSource* second = manager()->audioSourceLoad(other, kASC_Right);
    EXPECT_EQ(second, manager()->audioSourceForChannel(kASC_Right));
    EXPECT_NE(second, manager()->backgroundMusic());
    EXPECT_FALSE(second->backgroundMusic());
    second->play();
    manager()->pauseBackgroundMusic();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    EXPECT_EQ(second->audioSourceFilePath(), other);
    EXPECT_EQ(manager()->backgroundMusic()->audioSourceFilePath(), music);
}

// Derives from CCObject so callfunc_selector can wrap finished; calls counts completions.
struct CompletionListener : engine2d::CCObject {
    void finished() { ++calls; }
    int calls = 0;
};

TEST_F(AudioTest, MusicThatEndsTellsTheListenerOnTheMainThread)
{
    const std::string music = clip("jingle.ogg", velorin_test::oggVorbis(), 0.3);
    CompletionListener listener;
    manager()->setMode(kAMM_FxPlusMusic);
    manager()->setBackgroundMusicCompletionListener(
        &listener, callfunc_selector(CompletionListener::finished));
    manager()->playBackgroundMusic(music, false);
    // The callback is expected while frames run, within 60 frames and exactly once.
    EXPECT_TRUE(velorin_test::runFramesUntil([&] { return listener.calls == 1; }, 60));
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    // After a non-looping track ends, the source is stopped and its position is back at 0.
    EXPECT_DOUBLE_EQ(manager()->backgroundMusic()->currentTime(), 0.0);
    // The listener lives on the stack, so it is unregistered before the shared manager outlives
    // it.
    manager()->setBackgroundMusicCompletionListener(nullptr, nullptr);
}

TEST_F(AudioTest, UnreadableMusicLeavesTheChannelLoadedAndSilent)
{
    // These bytes cannot be decoded. Stderr is captured across play and setVolume, the log must
    // name the file, and the channel still reports Loaded while staying silent.
    bundle.write("music_3.mp3", "not music");
    testing::internal::CaptureStderr();
    manager()->setMode(kAMM_FxPlusMusic);
    manager()->playBackgroundMusic("music_3.mp3", true);
    manager()->backgroundMusic()->setVolume(0.5f);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("music_3.mp3"), std::string::npos);
    EXPECT_EQ(manager()->backgroundMusic()->state(), CDLongAudioSource::kLASStateLoaded);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

class InterruptionTest : public AudioTest {
protected:
    // Drives the director's scheduler directly, so the test owns the clock that recovery retries
    // run on.
    static void tick(float dt) { engine2d::CCDirector::sharedDirector()->getScheduler()->update(dt); }
};

TEST_F(InterruptionTest, RecoveryRetriesOnTheSchedulerWithoutBlocking)
{
    float clock = 0.0f;
    int attempts = 0;
    float firstAttempt = -1.0f;
    float success = -1.0f;
    manager();
    // Deactivation always succeeds. Activation fails until 3.2 s after the first attempt, and the
    // handler records attempts, the first attempt time and the success time.
    AudioSession::sharedInstance().setActivationHandler([&](bool active) {
        if (!active) {
            return true;
        }
        ++attempts;
        if (firstAttempt < 0) {
            firstAttempt = clock;
        }
        if (clock - firstAttempt < 3.2f) {
            return false;
        }
        success = clock;
        return true;
    });
    const std::string effect = clip("during.wav");
    AudioSession::sharedInstance().beginInterruption();
    // Beginning an interruption marks the manager interrupted and clears the current OpenAL
    // context.
    EXPECT_TRUE(manager()->interrupted());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    auto started = std::chrono::steady_clock::now();
    AudioSession::sharedInstance().endInterruption(1);
    // Ending with flag 1 must return within 400 ms, so a failing activation is retried later
    // instead of being waited out.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(400));
    EXPECT_FALSE(manager()->interrupted());
    // The session is still inactive, yet effects already get their context back and can play.
    EXPECT_FALSE(manager()->audioSessionActive());
    // The effects have their context back at once.
    EXPECT_EQ(alcGetCurrentContext(), manager()->soundEngine()->openALContext());
    EXPECT_NE(PlatformAudioEngine::sharedEngine()->playEffect(effect, false), kNoFreeSource);

    const float dt = 1.0f / 60.0f;
    while (clock < 8.0f) {
        clock += dt;
        tick(dt);
    }
    // Attempts come at roughly 0, 0.5, 1.0 … 3.0 s, which makes seven failures under 3.2 s, and
    // the one at 3.5 s succeeds, for eight in all.
    EXPECT_EQ(attempts, 8);
    // Each retry waits for 0.5 s of frames (a frame more when the sum rounds down).
    EXPECT_NEAR(success - firstAttempt, 3.5f, 0.15f);
    EXPECT_TRUE(manager()->audioSessionActive());
}

TEST_F(InterruptionTest, RecoveryGivesUpAfterTenRetries)
{
    int attempts = 0;
    manager();
    AudioSession::sharedInstance().setActivationHandler(
        [&](bool active) { return !active || (++attempts, false); });
    AudioSession::sharedInstance().beginInterruption();
    AudioSession::sharedInstance().endInterruption(1);
    for (int frame = 0; frame < 60 * 10; ++frame) {
        tick(1.0f / 60.0f);
    }
    // One attempt at the end of the interruption plus ten retries makes 11; 600 frames give about
    // 10 s, enough for all of them at 0.5 s spacing. The effects context stays current after
    // recovery gives up.
    EXPECT_EQ(attempts, 11);
    EXPECT_EQ(alcGetCurrentContext(), manager()->soundEngine()->openALContext());
}

TEST_F(InterruptionTest, EndWithoutResumeFlagsLeavesTheSessionInactiveUntilAPlayFails)
{
    const std::string effect = clip("after.wav");
    PlatformAudioEngine::sharedEngine()->preloadEffect(effect);
    manager()->audioSessionSetActive(true);
    AudioSession::sharedInstance().beginInterruption();
    // Flag 0 asks for no resume, so the manager stays interrupted with no context.
    AudioSession::sharedInstance().endInterruption(0);
    EXPECT_TRUE(manager()->interrupted());
    EXPECT_FALSE(manager()->audioSessionActive());
    EXPECT_EQ(alcGetCurrentContext(), nullptr);

    // A play without a context brings the audio back; the next one plays.
    EXPECT_EQ(PlatformAudioEngine::sharedEngine()->playEffect(effect, false), kNoFreeSource);
    EXPECT_FALSE(manager()->interrupted());
    EXPECT_TRUE(manager()->audioSessionActive());
    EXPECT_NE(PlatformAudioEngine::sharedEngine()->playEffect(effect, false), kNoFreeSource);
}

TEST_F(InterruptionTest, MusicPausedByAnInterruptionResumesOnlyWhenTheModeAllows)
{
    const std::string music = clip("music_1.mp3", velorin_test::wavPcm16(), 2.0);
    manager()->setMode(kAMM_FxPlusMusic);
    manager()->playBackgroundMusic(music, true);
    AudioSession::sharedInstance().beginInterruption();
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
    AudioSession::sharedInstance().endInterruption(1);
    EXPECT_TRUE(manager()->isBackgroundMusicPlaying());

    // The mode changes to kAMM_FxOnly during the interruption, so ending it with flag 1 must not
    // restart the paused music.
    AudioSession::sharedInstance().beginInterruption();
    manager()->setMode(kAMM_FxOnly);
    AudioSession::sharedInstance().endInterruption(1);
    EXPECT_FALSE(manager()->isBackgroundMusicPlaying());
}

} // namespace
