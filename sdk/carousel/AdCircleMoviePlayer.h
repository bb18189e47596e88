// The carousel's movie player. There is no video decoder here: playing
// means the video file is on the device and counts as playing until it is
// stopped, while the cell that holds the player shows its thumbnail and
// title in the picture's place. A file that cannot be read does not play.
#pragma once

#include <functional>
#include <string>

class AdCircleMoviePlayer {
public:
    enum class State { Stopped, Playing, Paused };

    // Heard after every change of the playback state.
    void setStateListener(std::function<void()> listener) { m_listener = std::move(listener); }

    void setContentURL(const std::string& path) { m_contentPath = path; }
    const std::string& contentURL() const { return m_contentPath; }
    void play();
    void pause();
    void stop();
    State playbackState() const { return m_state; }

private:
    void setState(State state);

    std::string m_contentPath;
    State m_state = State::Stopped;
    std::function<void()> m_listener;
};
