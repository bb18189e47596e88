/*
 * Fixture methods for the audio tests: teardown puts the shared audio state back to its defaults
 * after each test, and clip writes a test sound into the bundle.
 */
#include "tests/audio/AudioTest.h"

#include "audio/SimpleAudioEngine.h"
#include "audio/platform/AudioSession.h"
#include "audio/platform/CDAudioManager.h"
#include "engine2d/platform/MainThreadQueue.h"

namespace velorin_test {

void AudioTest::TearDown()
{
    engine2d::SimpleAudioEngine::end();
    engine2d::audio::CDAudioManager::configure(engine2d::audio::kAMM_FxPlusMusicIfNoOtherAudio);
    auto& session = engine2d::audio::AudioSession::sharedInstance();
    session.setActivationHandler(nullptr);
    session.setOtherAudioPlaying(false);
    // Finished-playing notices of players that are gone.
    engine2d::MainThreadQueue::drain();
}

std::string AudioTest::clip(const std::string& name, int format, double seconds, int channels)
{
    // Writes a 44100 Hz clip; a failed write is recorded with the name, but the test goes on.
    EXPECT_TRUE(writeClip(bundle.path() + "/" + name, format, channels, 44100, seconds)) << name;
    return name;
}

} // namespace velorin_test
