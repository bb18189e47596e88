// The process's audio session, standing in for the phone's: it holds the
// category the audio manager chooses and whether the session is active,
// tells whether other audio (the player's own music) is playing and which
// output the sound goes to, and passes the start and end of interruptions to
// its delegate.
//
// A desktop has no session to negotiate: activation succeeds unless an
// activation handler says otherwise (the shell or a test installs one), and
// nothing interrupts the sound unless the shell reports it.
#pragma once

#include <functional>
#include <string>

namespace engine2d::audio {

class AudioSessionDelegate {
public:
    virtual ~AudioSessionDelegate() = default;
    virtual void beginInterruption() { }
    virtual void endInterruption() { }
    // Flags 1: playback may resume.
    virtual void endInterruptionWithFlags(int flags) { (void)flags; }
};

class AudioSession {
public:
    static constexpr const char* kCategoryAmbient = "Ambient";
    static constexpr const char* kCategorySoloAmbient = "SoloAmbient";
    static constexpr const char* kCategoryPlayback = "Playback";
    static constexpr const char* kCategoryPlayAndRecord = "PlayAndRecord";

    static AudioSession& sharedInstance();

    void setDelegate(AudioSessionDelegate* delegate) { m_delegate = delegate; }
    AudioSessionDelegate* delegate() const { return m_delegate; }

    bool setCategory(const std::string& category);
    const std::string& category() const { return m_category; }
    // Asks the activation handler; true when the session took the state.
    bool setActive(bool active);
    bool isActive() const { return m_active; }

    // Set while a player outside the game's own music plays.
    bool isOtherAudioPlaying() const { return m_otherAudioPlaying; }
    void setOtherAudioPlaying(bool playing) { m_otherAudioPlaying = playing; }

    // The name of the output device of the current OpenAL context; empty
    // when there is none.
    std::string audioRoute() const;

    // Decides whether activating (or deactivating) succeeds; null: always.
    void setActivationHandler(std::function<bool(bool active)> handler)
    {
        m_activationHandler = std::move(handler);
    }

    // Reported by the platform when something takes the sound away and
    // gives it back.
    void beginInterruption();
    void endInterruption(int flags);

private:
    AudioSessionDelegate* m_delegate = nullptr;
    std::string m_category;
    bool m_active = false;
    bool m_otherAudioPlaying = false;
    std::function<bool(bool)> m_activationHandler;
};

} // namespace engine2d::audio
