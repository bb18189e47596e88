/*
 * Tracks the carousel player's state. Playing only checks that the file exists, and the listener
 * is called on every real change of state.
 */
#include "sdk/carousel/AdCircleMoviePlayer.h"

#include "engine2d/platform/Report.h"

#include <filesystem>

void AdCircleMoviePlayer::play()
{
    std::error_code error;
    if (m_contentPath.empty() || !std::filesystem::is_regular_file(m_contentPath, error)) {
        engine2d::report("ad carousel: the video \"%s\" cannot be played", m_contentPath.c_str());
        setState(State::Stopped);
        return;
    }
    setState(State::Playing);
}

void AdCircleMoviePlayer::pause()
{
    if (m_state == State::Playing) {
        setState(State::Paused);
    }
}

void AdCircleMoviePlayer::stop() { setState(State::Stopped); }

void AdCircleMoviePlayer::setState(State state)
{
    if (state == m_state) {
        return;
    }
    m_state = state;
    if (m_listener) {
        // A copy is called, so a listener that replaces itself through setStateListener is not
        // destroyed while it is running.
        std::function<void()> listener = m_listener;
        listener();
    }
}
