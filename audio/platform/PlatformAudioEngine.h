// The platform side of the audio facade: background music through the audio
// manager and effects through the sound engine, each effect file decoded once
// into a buffer and played on source group 0.
#pragma once

#include <cstdint>
#include <string>

namespace engine2d::audio {

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

class PlatformAudioEngine {
public:
    // Created on first use under a lock (with the audio manager).
    static PlatformAudioEngine* sharedEngine();
    // Ends the audio manager and drops the singleton; a later call creates
    // both again.
    static void end();

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;

    // A source id, kNothingPlayed or kNoFreeSource.
    uint32_t playEffect(const std::string& filePath, bool loop);
    uint32_t playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(uint32_t soundId);
    void pauseEffect(uint32_t soundId);
    void resumeEffect(uint32_t soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);

    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);
    float effectsVolume() const;
    void setEffectsVolume(float volume);

    // A sound source bound to the file's buffer in group 0 (autoreleased),
    // or null when the file cannot be loaded.
    CDSoundSource* soundSourceForFile(const std::string& filePath);

    CDAudioManager* audioManager() const { return m_audioManager; }
    CDSoundEngine* soundEngine() const { return m_soundEngine; }

private:
    PlatformAudioEngine();
    ~PlatformAudioEngine();

    bool m_mute = false;
    bool m_enabled = true;
    CDAudioManager* m_audioManager;
    CDSoundEngine* m_soundEngine;
    CDBufferManager* m_bufferManager;
};

} // namespace engine2d::audio
