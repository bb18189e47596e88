// The movie player that video ads play in. There is no video decoder here:
// the engine draws a dark screen with the video's host, a bar of the time
// played and a hint, and a clock on the director's scheduler plays the length
// the setting "AdVideoSeconds" gives (30 s when unset or unreadable). The
// video itself opens in the desktop's browser (http and https addresses
// only), and only when the player taps the screen.
//
// Like the platform's player it starts by itself once it can (the first
// frame after it is made), tells its listener of every change of its playback
// state and of the end of playback, and pauses when the application goes to
// the background. It swallows every touch its buttons leave, and takes the
// back key while it is on the screen: its listener answers it.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

#include <string>

namespace engine2d {
class CCLabelTTF;
}

class TMMoviePlayerListener {
public:
    virtual ~TMMoviePlayerListener() = default;
    virtual void playerStateChanged() = 0;
    // reason: TMMoviePlayer::kFinishedPlaybackEnded, or another reason.
    virtual void playerDidFinish(int reason) = 0;
    // The back key on the player.
    virtual void playerBackKey() = 0;
};

class TMMoviePlayer : public engine2d::CCLayerColor {
public:
    enum class State { Stopped, Playing, Paused };
    // The reasons of the platform's finish notice; only the first is an end
    // of playback.
    static constexpr int kFinishedPlaybackEnded = 0;
    static constexpr int kFinishedPlaybackError = 1;

    static constexpr const char* kLengthSetting = "AdVideoSeconds";
    static constexpr double kDefaultLengthSeconds = 30.0;
    // Above every layer of the game and its menus, below the buttons the
    // video ad lays on the player.
    static constexpr int kTouchPriority = -200;

    // Autoreleased; the view covers size points from its origin.
    static TMMoviePlayer* create(const std::string& address, const engine2d::CCSize& size);
    ~TMMoviePlayer() override;

    // Not retained; null stops the notices.
    void setListener(TMMoviePlayerListener* listener) { m_listener = listener; }

    // Play from the current position (from the start after the end).
    void play();
    void pause();
    // Stops the clock for good: no notice follows.
    void stop();

    State playbackState() const { return m_state; }
    double currentPlaybackTime() const { return m_position; }
    double playableDuration() const { return m_duration; }
    const std::string& address() const { return m_address; }

    // The new frame: size points from the view's new origin.
    void setViewSize(const engine2d::CCSize& size);

    void applicationDidEnterBackground();

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;
    void keyBackClicked() override;

private:
    bool initPlayer(const std::string& address, const engine2d::CCSize& size);
    void changeState(State state);
    void layOut();
    void showProgress();

    std::string m_address;
    double m_duration = kDefaultLengthSeconds;
    double m_position = 0;
    State m_state = State::Stopped;
    bool m_started = false;
    bool m_stopped = false;
    TMMoviePlayerListener* m_listener = nullptr;
    engine2d::CCLabelTTF* m_host = nullptr;
    engine2d::CCLabelTTF* m_hint = nullptr;
    engine2d::CCLayerColor* m_track = nullptr;
    engine2d::CCLayerColor* m_progress = nullptr;
};
