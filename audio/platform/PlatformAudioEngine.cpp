/*
 * Forwards the audio facade's calls: music calls go to the audio manager, and effect calls go to
 * the sound engine with buffer ids from a buffer manager this engine owns. One instance lives in a
 * global pointer that sharedEngine() creates lazily under a mutex. end() detaches that pointer
 * under the same mutex, deletes the engine and then ends the audio manager, so the next
 * sharedEngine() builds a fresh engine on a freshly fetched manager. Mute and enabled are cached
 * here, and only changes reach the manager.
 */
#include "audio/platform/PlatformAudioEngine.h"

#include "audio/platform/CDAudioManager.h"
#include "audio/platform/CDBufferManager.h"
#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/CDSoundSource.h"

#include <mutex>

namespace engine2d::audio {

namespace {

    // Guards g_sharedEngine between sharedEngine() and end(); it is held only while the pointer is
    // read, created or swapped.
    std::mutex g_engineLock;
    PlatformAudioEngine* g_sharedEngine = nullptr;

} // namespace

PlatformAudioEngine* PlatformAudioEngine::sharedEngine()
{
    std::lock_guard<std::mutex> guard(g_engineLock);
    // The first caller builds the engine, and through its constructor this also fetches the audio
    // manager.
    if (!g_sharedEngine) {
        g_sharedEngine = new PlatformAudioEngine();
    }
    return g_sharedEngine;
}

void PlatformAudioEngine::end()
{
    PlatformAudioEngine* engine;
    {
        std::lock_guard<std::mutex> guard(g_engineLock);
        // The pointer is swapped to null under the lock, but the engine is deleted after the lock
        // is released, so its destructor runs without g_engineLock held.
        engine = g_sharedEngine;
        g_sharedEngine = nullptr;
    }
    delete engine;
    // The manager is ended only after the engine that points at it and at its sound engine is
    // gone.
    CDAudioManager::end();
}

// Initialisers run in declaration order (audio manager, sound engine, buffer manager), and each
// one needs the one before it.
PlatformAudioEngine::PlatformAudioEngine()
    : m_audioManager(CDAudioManager::sharedManager())
    , m_soundEngine(m_audioManager->soundEngine())
    , m_bufferManager(new CDBufferManager(m_soundEngine))
{
}

// The buffer manager, made with new in the constructor, is given up through its own release()
// rather than delete.
PlatformAudioEngine::~PlatformAudioEngine() { m_bufferManager->release(); }

void PlatformAudioEngine::preloadBackgroundMusic(const std::string& filePath)
{
    m_audioManager->preloadBackgroundMusic(filePath);
}

void PlatformAudioEngine::playBackgroundMusic(const std::string& filePath)
{
    // The one-argument form always loops the music.
    playBackgroundMusic(filePath, true);
}

void PlatformAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop)
{
    m_audioManager->playBackgroundMusic(filePath, loop);
}

void PlatformAudioEngine::stopBackgroundMusic() { m_audioManager->stopBackgroundMusic(); }

void PlatformAudioEngine::pauseBackgroundMusic() { m_audioManager->pauseBackgroundMusic(); }

void PlatformAudioEngine::resumeBackgroundMusic() { m_audioManager->resumeBackgroundMusic(); }

void PlatformAudioEngine::rewindBackgroundMusic() { m_audioManager->rewindBackgroundMusic(); }

bool PlatformAudioEngine::isBackgroundMusicPlaying() const
{
    return m_audioManager->isBackgroundMusicPlaying();
}

bool PlatformAudioEngine::willPlayBackgroundMusic() const { return m_audioManager->willPlayBackgroundMusic(); }

uint32_t PlatformAudioEngine::playEffect(const std::string& filePath, bool loop)
{
    // Defaults are pitch 1, pan 0 and gain 1, not looping unless asked.
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

uint32_t PlatformAudioEngine::playEffect(
    const std::string& filePath, bool loop, float pitch, float pan, float gain)
{
    int soundId = m_bufferManager->bufferForFile(filePath, true);
    // A negative id means the file has no buffer, so kNothingPlayed is returned and the sound
    // engine is never asked.
    if (soundId < 0) {
        return kNothingPlayed;
    }
    // Played on source group 0; the returned id is the one stopEffect, pauseEffect and
    // resumeEffect take.
    return m_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void PlatformAudioEngine::stopEffect(uint32_t soundId) { m_soundEngine->stopSound(soundId); }

void PlatformAudioEngine::pauseEffect(uint32_t soundId) { m_soundEngine->pauseSound(soundId); }

void PlatformAudioEngine::resumeEffect(uint32_t soundId) { m_soundEngine->resumeSound(soundId); }

void PlatformAudioEngine::pauseAllEffects() { m_soundEngine->pauseAllSounds(); }

void PlatformAudioEngine::resumeAllEffects() { m_soundEngine->resumeAllSounds(); }

void PlatformAudioEngine::stopAllEffects() { m_soundEngine->stopAllSounds(); }

void PlatformAudioEngine::preloadEffect(const std::string& filePath)
{
    // The same lookup as playEffect, with the buffer id dropped, so a later play finds the file
    // already loaded.
    m_bufferManager->bufferForFile(filePath, true);
}

void PlatformAudioEngine::unloadEffect(const std::string& filePath)
{
    m_bufferManager->releaseBufferForFile(filePath);
}

void PlatformAudioEngine::setMute(bool mute)
{
    // Repeated calls with the same value stop here, so the manager only sees changes.
    if (mute == m_mute) {
        return;
    }
    m_mute = mute;
    m_audioManager->setMute(mute);
}

void PlatformAudioEngine::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    m_audioManager->setEnabled(enabled);
}

// Music volume lives on the manager's background music object, while effects volume is the sound
// engine's master gain.
float PlatformAudioEngine::backgroundMusicVolume() const { return m_audioManager->backgroundMusic()->volume(); }

void PlatformAudioEngine::setBackgroundMusicVolume(float volume)
{
    m_audioManager->backgroundMusic()->setVolume(volume);
}

float PlatformAudioEngine::effectsVolume() const { return m_soundEngine->masterGain(); }

void PlatformAudioEngine::setEffectsVolume(float volume) { m_soundEngine->setMasterGain(volume); }

CDSoundSource* PlatformAudioEngine::soundSourceForFile(const std::string& filePath)
{
    int soundId = m_bufferManager->bufferForFile(filePath, true);
    // Uses the same lookup as playEffect and gives a source from group 0, or null when the id is
    // negative.
    return soundId < 0 ? nullptr : m_soundEngine->soundSourceForSound(soundId, 0);
}

} // namespace engine2d::audio
