// The game's one road to sound: one background-music channel and any number
// of short effects. The facade keeps no state; it forwards to the platform
// side, clamping volumes to 0..1 on the way.
#pragma once

namespace engine2d {

class SimpleAudioEngine {
public:
    // Effect playback answers besides a sound id.
    static constexpr unsigned int kNothingPlayed = 0xFEEDBAB;
    static constexpr unsigned int kNoFreeSource = 0xFEEDFAC;

    static SimpleAudioEngine* sharedEngine();
    // Deletes the facade and ends the audio engine under it.
    static void end();

    void preloadBackgroundMusic(const char* filePath);
    void playBackgroundMusic(const char* filePath, bool loop = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);

    // The id of the sound source playing the effect, kNothingPlayed or
    // kNoFreeSource.
    unsigned int playEffect(const char* filePath, bool loop = false);
    void stopEffect(unsigned int soundId);
    void preloadEffect(const char* filePath);
    void pauseAllEffects();

private:
    SimpleAudioEngine() = default;
};

} // namespace engine2d
