// One long-sound channel of the audio manager (the background music is one):
// a file streamed by a LongAudioPlayer, with its own volume, mute, enabled
// flag and loop count. Loading another file replaces the player; loading the
// file already loaded only rewinds it.
#pragma once

#include "engine2d/cocoa/CCObject.h"

#include <AL/alc.h>

#include <memory>
#include <string>

namespace engine2d::audio {

class CDLongAudioSource;
class LongAudioPlayer;

class CDLongAudioSourceDelegate {
public:
    virtual ~CDLongAudioSourceDelegate() = default;
    virtual void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) { (void)source; }
    virtual void cdAudioSourceFileDidChange(CDLongAudioSource* source) { (void)source; }
};

class CDLongAudioSource : public CCObject {
public:
    enum State { kLASStateNothingLoaded = 0, kLASStateLoaded = 1 };

    // Plays through the OpenAL context (null: silent, state kept).
    explicit CDLongAudioSource(ALCcontext* context);
    ~CDLongAudioSource() override;

    // A file that cannot be opened leaves the channel loaded with no player:
    // play, pause and volume then do nothing.
    void load(const std::string& filePath);
    void play();
    void stop();
    void pause();
    void rewind();
    void resume();
    bool isPlaying() const;

    int state() const { return m_state; }
    float volume() const { return m_volume; }
    void setVolume(float volume);
    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    int numberOfLoops() const { return m_numberOfLoops; }
    void setNumberOfLoops(int loops);
    const std::string& audioSourceFilePath() const { return m_audioSourceFilePath; }
    // The player's position in seconds; 0 without a player.
    double currentTime() const;

    CDLongAudioSourceDelegate* delegate() const { return m_delegate; }
    void setDelegate(CDLongAudioSourceDelegate* delegate) { m_delegate = delegate; }

    bool backgroundMusic() const { return m_backgroundMusic; }
    void setBackgroundMusic(bool backgroundMusic) { m_backgroundMusic = backgroundMusic; }
    bool systemPaused() const { return m_systemPaused; }
    void setSystemPaused(bool paused) { m_systemPaused = paused; }
    double systemPauseLocation() const { return m_systemPauseLocation; }
    void setSystemPauseLocation(double seconds) { m_systemPauseLocation = seconds; }

    // The platform gave the sound back after an interruption; `mayPlay` is
    // false for the background music while the manager's mode forbids it.
    void audioPlayerEndInterruption(bool mayPlay);

private:
    void playerDidFinish();

    ALCcontext* m_context;
    int m_state = kLASStateNothingLoaded;
    float m_volume = 1.0f;
    bool m_mute = false;
    bool m_enabled = true;
    std::unique_ptr<LongAudioPlayer> m_audioSourcePlayer;
    std::string m_audioSourceFilePath;
    CDLongAudioSourceDelegate* m_delegate = nullptr; // not retained
    int m_numberOfLoops = 0;
    bool m_systemPaused = false;
    double m_systemPauseLocation = 0.0;
    bool m_backgroundMusic = false;
};

} // namespace engine2d::audio
