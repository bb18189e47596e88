/*
 * Implements the sound facade as a singleton created on first use. Every call goes to
 * PlatformAudioEngine::sharedEngine(), with C strings converted to std::string and volumes clamped
 * on the way.
 */
#include "audio/SimpleAudioEngine.h"

#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/PlatformAudioEngine.h"

#include <string>

namespace engine2d {

namespace {

    // The facade's return codes must equal the platform's because playEffect hands the platform's
    // answer back unchanged.
    static_assert(SimpleAudioEngine::kNothingPlayed == audio::kNothingPlayed);
    static_assert(SimpleAudioEngine::kNoFreeSource == audio::kNoFreeSource);

    SimpleAudioEngine* g_facade = nullptr;

    audio::PlatformAudioEngine* platform() { return audio::PlatformAudioEngine::sharedEngine(); }

    // Volumes outside 0..1 (and a value that is no number) are brought inside.
    float clampVolume(float volume)
    {
        // The negated comparison maps NaN, which fails every comparison, to 0. For example, -0.2
        // gives 0 and 1.5 gives 1.
        if (!(volume >= 0.0f)) {
            return 0.0f;
        }
        return volume > 1.0f ? 1.0f : volume;
    }

    // A null path becomes the empty string instead of reaching the std::string constructor.
    std::string text(const char* filePath) { return filePath ? filePath : ""; }

} // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    if (!g_facade) {
        g_facade = new SimpleAudioEngine();
    }
    return g_facade;
}

// After end, the next sharedEngine call builds a new facade. The platform engine is ended only
// after the facade is gone.
void SimpleAudioEngine::end()
{
    delete g_facade;
    g_facade = nullptr;
    audio::PlatformAudioEngine::end();
}

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath)
{
    platform()->preloadBackgroundMusic(text(filePath));
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop)
{
    platform()->playBackgroundMusic(text(filePath), loop);
}

void SimpleAudioEngine::pauseBackgroundMusic() { platform()->pauseBackgroundMusic(); }

void SimpleAudioEngine::resumeBackgroundMusic() { platform()->resumeBackgroundMusic(); }

// Returned exactly as the platform reports it, with no clamping.
float SimpleAudioEngine::getBackgroundMusicVolume() { return platform()->backgroundMusicVolume(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    platform()->setBackgroundMusicVolume(clampVolume(volume));
}

void SimpleAudioEngine::setEffectsVolume(float volume) { platform()->setEffectsVolume(clampVolume(volume)); }

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop)
{
    return platform()->playEffect(text(filePath), loop);
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) { platform()->stopEffect(soundId); }

void SimpleAudioEngine::preloadEffect(const char* filePath) { platform()->preloadEffect(text(filePath)); }

void SimpleAudioEngine::pauseAllEffects() { platform()->pauseAllEffects(); }

} // namespace engine2d
