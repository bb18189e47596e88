// The owner of everything audible: it picks the audio-session category from
// a mode, owns the sound-effect engine and two long-sound channels (channel 0
// is the background music), and brings the sound back after an interruption.
//
// Modes: 0 ambient (no background music), 1 solo ambient, 2 ambient while
// other audio plays and solo ambient otherwise (the default), 3 playback,
// 4 play and record.
#pragma once

#include "audio/platform/AudioSession.h"
#include "audio/platform/CDLongAudioSource.h"
#include "engine2d/cocoa/CCObject.h"

#include <string>

namespace engine2d::audio {

class CDSoundEngine;

enum tAudioManagerMode {
    kAMM_FxOnly = 0,
    kAMM_FxPlusMusic = 1,
    kAMM_FxPlusMusicIfNoOtherAudio = 2,
    kAMM_MediaPlayback = 3,
    kAMM_PlayAndRecord = 4,
};

enum tAudioManagerState { kAMStateUninitialised = 0, kAMStateInitialising = 1, kAMStateInitialised = 2 };

enum tAudioManagerResignBehavior { kAMRBDoNothing = 0, kAMRBStopPlay = 1, kAMRBStop = 2 };

enum tAudioSourceChannel { kASC_Left = 0, kASC_Right = 1 };

class CDAudioManager : public CCObject, public AudioSessionDelegate, public CDLongAudioSourceDelegate {
public:
    // Interruption recovery retries activating the session this often.
    static constexpr float kActivationRetryInterval = 0.5f;
    static constexpr int kActivationRetries = 10;

    // The manager, created on first use in the configured mode (2 when
    // configure was never called).
    static CDAudioManager* sharedManager();
    static void configure(int mode);
    static int sharedManagerState();
    // Releases the manager; the next sharedManager creates a new one.
    static void end();

    explicit CDAudioManager(int mode);
    ~CDAudioManager() override;

    void setMode(int mode);
    int mode() const { return m_mode; }
    const std::string& audioSessionCategory() const { return m_audioSessionCategory; }
    bool audioSessionSetCategory(const std::string& category);
    bool audioSessionSetActive(bool active);
    bool audioSessionActive() const { return m_audioSessionActive; }
    bool isOtherAudioPlaying() const;
    bool isDeviceMuted() const;

    CDLongAudioSource* audioSourceForChannel(int channel);
    CDLongAudioSource* audioSourceLoad(const std::string& filePath, int channel);

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool isBackgroundMusicPlaying() const;

    bool mute() const { return m_mute; }
    void setMute(bool mute);
    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool willPlayBackgroundMusic() const { return m_willPlayBackgroundMusic; }
    bool interrupted() const { return m_interrupted; }

    CDSoundEngine* soundEngine() const { return m_soundEngine; }
    CDLongAudioSource* backgroundMusic() const { return m_backgroundMusic; }

    // The listener's selector runs when the background music finishes.
    void setBackgroundMusicCompletionListener(CCObject* listener, SEL_CallFunc selector);

    // With autoHandle the manager acts on the application's resign, become
    // active and terminate events (passed in by the shell below).
    void setResignBehavior(int behavior, bool autoHandle);
    void applicationWillResignActive();
    void applicationDidBecomeActive();
    void applicationWillTerminate();

    // Audio-session delegate.
    void beginInterruption() override;
    void endInterruption() override;
    void endInterruptionWithFlags(int flags) override;
    // A play failed with no OpenAL context current.
    void badAlContextHandler();

    void audioSessionInterrupted();
    void audioSessionResumed();

    // Channel delegate.
    void cdAudioSourceDidFinishPlaying(CDLongAudioSource* source) override;

private:
    // One more try to activate the session after an interruption; runs on
    // the scheduler, so the frame loop never waits for the session.
    void retryActivation(float dt);
    void stopActivationRetries();

    bool m_audioSessionActive = false;
    int m_mode = kAMM_FxPlusMusicIfNoOtherAudio;
    std::string m_audioSessionCategory;
    bool m_willPlayBackgroundMusic = false;
    bool m_interrupted = false;
    SEL_CallFunc m_backgroundMusicCompletionSelector = nullptr;
    bool m_isObservingAppEvents = false;
    bool m_mute = false;
    bool m_resigned = false;
    bool m_enabled = true;
    CDSoundEngine* m_soundEngine;
    CDLongAudioSource* m_audioSourceChannels[2];
    CDLongAudioSource* m_backgroundMusic;
    CCObject* m_backgroundMusicCompletionListener = nullptr; // not retained
    int m_resignBehavior = kAMRBDoNothing;
    int m_activationRetriesLeft = 0;
    bool m_retryingActivation = false;
    // Channels the interruption paused, to be played again at its end.
    bool m_pausedByInterruption[2] = { false, false };
};

} // namespace engine2d::audio
