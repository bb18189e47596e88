#include "audio/platform/SimpleAudioEngine.h"

#include "audio/platform/CDAudioManager.h"
#include "audio/platform/CDBufferManager.h"
#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/CDSoundSource.h"

#include <mutex>

namespace engine2d::audio {

namespace {

    std::mutex g_engineLock;
    SimpleAudioEngine* g_sharedEngine = nullptr;

} // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine()
{
    std::lock_guard<std::mutex> guard(g_engineLock);
    if (!g_sharedEngine) {
        g_sharedEngine = new SimpleAudioEngine();
    }
    return g_sharedEngine;
}

void SimpleAudioEngine::end()
{
    SimpleAudioEngine* engine;
    {
        std::lock_guard<std::mutex> guard(g_engineLock);
        engine = g_sharedEngine;
        g_sharedEngine = nullptr;
    }
    delete engine;
    CDAudioManager::end();
}

SimpleAudioEngine::SimpleAudioEngine()
    : m_audioManager(CDAudioManager::sharedManager())
    , m_soundEngine(m_audioManager->soundEngine())
    , m_bufferManager(new CDBufferManager(m_soundEngine))
{
}

SimpleAudioEngine::~SimpleAudioEngine() { m_bufferManager->release(); }

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath)
{
    m_audioManager->preloadBackgroundMusic(filePath);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath)
{
    playBackgroundMusic(filePath, true);
}

void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop)
{
    m_audioManager->playBackgroundMusic(filePath, loop);
}

void SimpleAudioEngine::stopBackgroundMusic() { m_audioManager->stopBackgroundMusic(); }

void SimpleAudioEngine::pauseBackgroundMusic() { m_audioManager->pauseBackgroundMusic(); }

void SimpleAudioEngine::resumeBackgroundMusic() { m_audioManager->resumeBackgroundMusic(); }

void SimpleAudioEngine::rewindBackgroundMusic() { m_audioManager->rewindBackgroundMusic(); }

bool SimpleAudioEngine::isBackgroundMusicPlaying() const
{
    return m_audioManager->isBackgroundMusicPlaying();
}

bool SimpleAudioEngine::willPlayBackgroundMusic() const { return m_audioManager->willPlayBackgroundMusic(); }

uint32_t SimpleAudioEngine::playEffect(const std::string& filePath, bool loop)
{
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}

uint32_t SimpleAudioEngine::playEffect(
    const std::string& filePath, bool loop, float pitch, float pan, float gain)
{
    int soundId = m_bufferManager->bufferForFile(filePath, true);
    if (soundId < 0) {
        return kNothingPlayed;
    }
    return m_soundEngine->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(uint32_t soundId) { m_soundEngine->stopSound(soundId); }

void SimpleAudioEngine::pauseEffect(uint32_t soundId) { m_soundEngine->pauseSound(soundId); }

void SimpleAudioEngine::resumeEffect(uint32_t soundId) { m_soundEngine->resumeSound(soundId); }

void SimpleAudioEngine::pauseAllEffects() { m_soundEngine->pauseAllSounds(); }

void SimpleAudioEngine::resumeAllEffects() { m_soundEngine->resumeAllSounds(); }

void SimpleAudioEngine::stopAllEffects() { m_soundEngine->stopAllSounds(); }

void SimpleAudioEngine::preloadEffect(const std::string& filePath)
{
    m_bufferManager->bufferForFile(filePath, true);
}

void SimpleAudioEngine::unloadEffect(const std::string& filePath)
{
    m_bufferManager->releaseBufferForFile(filePath);
}

void SimpleAudioEngine::setMute(bool mute)
{
    if (mute == m_mute) {
        return;
    }
    m_mute = mute;
    m_audioManager->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    m_audioManager->setEnabled(enabled);
}

float SimpleAudioEngine::backgroundMusicVolume() const { return m_audioManager->backgroundMusic()->volume(); }

void SimpleAudioEngine::setBackgroundMusicVolume(float volume)
{
    m_audioManager->backgroundMusic()->setVolume(volume);
}

float SimpleAudioEngine::effectsVolume() const { return m_soundEngine->masterGain(); }

void SimpleAudioEngine::setEffectsVolume(float volume) { m_soundEngine->setMasterGain(volume); }

CDSoundSource* SimpleAudioEngine::soundSourceForFile(const std::string& filePath)
{
    int soundId = m_bufferManager->bufferForFile(filePath, true);
    return soundId < 0 ? nullptr : m_soundEngine->soundSourceForSound(soundId, 0);
}

} // namespace engine2d::audio
