/*
 * Tests the modifiers that move a sound's gain, pan, pitch, master gain or music volume along a
 * curve. Each is given a target through init, then set by modify with a position from 0 to 1.
 * FadeDriver feeds that position from the scheduler in fixed 1/60 s frames, so results depend on
 * frame counts rather than wall time.
 */
#include "audio/platform/CDAudioManager.h"
#include "audio/platform/CDFaders.h"
#include "audio/platform/CDFloatInterpolator.h"
#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/CDSoundSource.h"
#include "audio/platform/PlatformAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "tests/audio/AudioTest.h"

#include <gtest/gtest.h>

using namespace engine2d::audio;
using velorin_test::AudioTest;

namespace {

TEST(FloatInterpolator, CurvesMeetTheirKnownValues)
{
    struct Case {
        int type;
        float start, end, t, value;
    };
    // Each case pins one curve at one point; t past 1 holds the end value (2 to 4 at 1.5 gives 4,
    // not 5), and type 7, no known curve, yields 0.
    const Case cases[] = {
        { kIT_Linear, 0, 1, 0.25f, 0.25f },
        { kIT_SCurve, 0, 1, 0.25f, 0.15625f },
        { kIT_Exponential, 0, 1, 0.5f, 0.030250f },
        { kIT_Exponential, 0, 1, 0.0f, 0.0f },
        { kIT_Exponential, 1, 0, 0.1f, 0.5f },
        { kIT_Linear, 2, 4, 1.5f, 4.0f },
        { kIT_SCurve, 1, 0, 1.0f, 0.0f },
        { 7, 1, 3, 0.5f, 0.0f },
    };
    for (const Case& c : cases) {
        CDFloatInterpolator interpolator(c.type, c.start, c.end);
        EXPECT_NEAR(interpolator.interpolate(c.t), c.value, 1e-5) << "type " << c.type << " t " << c.t;
    }
}

// Moves a modifier from t = 0 to 1 over a duration, one scheduler frame at a
// time, as a game object would.
class FadeDriver : public engine2d::CCObject {
public:
    FadeDriver(CDPropertyModifier* modifier, float duration)
        : m_modifier(modifier)
        , m_duration(duration)
    {
        // Asks the shared scheduler for per-frame updates at priority 0, unpaused; the test spends
        // its first frame on that registration.
        engine2d::CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    }
    void update(float dt) override
    {
        m_elapsed += dt;
        // The position reaches 1 on the last frame, which lets a modifier complete; the driver
        // then leaves the scheduler so later frames leave the modifier alone.
        m_modifier->modify(m_elapsed / m_duration);
        if (m_elapsed >= m_duration) {
            engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
        }
    }

private:
    CDPropertyModifier* m_modifier;
    float m_duration;
    float m_elapsed = 0.0f;
};

// Steps the scheduler by exactly 1/60 s per frame, so 30 frames are half a second on any machine.
void runFixedFrames(int frames)
{
    for (int i = 0; i < frames; ++i) {
        engine2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f / 60.0f);
    }
}

class FaderTest : public AudioTest {
protected:
    void TearDown() override
    {
        // Releases what the test autoreleased before the base teardown ends the audio engine.
        engine2d::CCPoolManager::sharedPoolManager()->pop();
        AudioTest::TearDown();
    }
};

TEST_F(FaderTest, SourceFaderFollowsTheFixedClockAndStopsTheSource)
{
    // A 3 s looping clip keeps playing through the whole 1 s fade, so only the fader can stop it.
    CDSoundSource* source = PlatformAudioEngine::sharedEngine()->soundSourceForFile(
        clip("fade.wav", velorin_test::wavPcm16(), 3.0));
    ASSERT_NE(source, nullptr);
    source->setLooping(true);
    ASSERT_TRUE(source->play());

    auto* fader = new CDSoundSourceFader();
    ASSERT_TRUE(fader->init(source, kIT_Linear, 1.0f, 0.0f));
    fader->setStopTargetWhenComplete(true);
    auto* driver = new FadeDriver(fader, 1.0f);
    runFixedFrames(1); // the first frame registers the update
    runFixedFrames(30);
    // 30 frames of 1/60 s are 0.5 s of a 1 s linear fade from 1 to 0, so the gain is about 0.5.
    EXPECT_NEAR(source->gain(), 0.5f, 0.02f);
    EXPECT_TRUE(source->isPlaying());
    // 40 more frames take the elapsed time past 1 s: the gain ends at 0 and, with stop on
    // completion set, the source stops.
    runFixedFrames(40);
    EXPECT_FLOAT_EQ(source->gain(), 0.0f);
    EXPECT_FALSE(source->isPlaying());
    driver->release();
    fader->release();
}

TEST_F(FaderTest, EachFaderMovesItsOwnProperty)
{
    CDSoundSource* source = PlatformAudioEngine::sharedEngine()->soundSourceForFile(clip("props.wav"));
    ASSERT_NE(source, nullptr);
    CDPropertyModifier* pan = new CDSoundSourcePanner();
    CDPropertyModifier* pitch = new CDSoundSourcePitchBender();
    CDPropertyModifier* master = new CDSoundEngineFader();
    CDPropertyModifier* music = new CDLongAudioSourceFader();
    CDAudioManager* manager = CDAudioManager::sharedManager();
    ASSERT_TRUE(pan->init(source, kIT_Linear, -1.0f, 1.0f));
    ASSERT_TRUE(pitch->init(source, kIT_Linear, 1.0f, 2.0f));
    ASSERT_TRUE(master->init(manager->soundEngine(), kIT_Linear, 1.0f, 0.0f));
    ASSERT_TRUE(music->init(manager->backgroundMusic(), kIT_Linear, 1.0f, 0.0f));
    // A target of the wrong class is refused.
    EXPECT_FALSE(music->init(source, kIT_Linear, 0.0f, 1.0f));
    // The refused init leaves the earlier target in place.
    EXPECT_EQ(music->target(), manager->backgroundMusic());

    for (CDPropertyModifier* modifier : { pan, pitch, master, music }) {
        // At 0.5 each linear curve is halfway: pan -1 to 1 gives 0, pitch 1 to 2 gives 1.5, and
        // both fades from 1 to 0 give 0.5.
        modifier->modify(0.5f);
    }
    EXPECT_NEAR(source->pan(), 0.0f, 1e-6);
    EXPECT_NEAR(source->pitch(), 1.5f, 1e-6);
    EXPECT_NEAR(manager->soundEngine()->masterGain(), 0.5f, 1e-6);
    EXPECT_NEAR(manager->backgroundMusic()->volume(), 0.5f, 1e-6);

    // Completing a long-sound fader pauses the music rather than stopping it.
    const std::string song = clip("song.wav", velorin_test::wavPcm16(), 2.0);
    manager->setMode(kAMM_FxPlusMusic);
    manager->playBackgroundMusic(song, true);
    music->setStopTargetWhenComplete(true);
    music->modify(1.0f);
    EXPECT_FALSE(manager->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(manager->backgroundMusic()->volume(), 0.0f);
    manager->resumeBackgroundMusic();
    EXPECT_TRUE(manager->isBackgroundMusicPlaying());

    for (CDPropertyModifier* modifier : { pan, pitch, master, music }) {
        modifier->release();
    }
}

} // namespace
