// The builder's video ad: one player at a time over the whole screen, and
// the statistics and play tracking when it is closed.
#include "sdk/ads/TMCreateAdView.h"

#include "sdk/ads/TMVideoController.h"
#include "sdk/ads/TMVideoStatistics.h"

struct TMCreateAdView::VideoState {
    TMVideoController* controller = nullptr; // one reference
};

void TMCreateAdView::VideoStateDeleter::operator()(VideoState* state) const
{
    if (state->controller) {
        state->controller->stopVideo();
        state->controller->release();
    }
    delete state;
}

void TMCreateAdView::createVideoView(const std::string& url)
{
    if (m_video) {
        return;
    }
    auto* controller = new TMVideoController(*this);
    m_video.reset(new VideoState { controller });
    if (!controller->start(url)) {
        m_video.reset();
    }
}

void TMCreateAdView::closeVideo()
{
    if (!m_video) {
        return;
    }
    if (const TMMoviePlayer* player = m_video->controller->movieController()) {
        const double position = player->currentPlaybackTime();
        tp = TMVideoStatistics::totalPlayed(position, player->playableDuration(), replayNum);
        vpos = TMVideoStatistics::milliseconds(position);
    }
    TMVideoStatistics::sendStatistics(TMVideoStatistics::body(sbd, tp, vpos, replayNum));
    sbd.clear();
    if (!pturl.empty()) {
        TMVideoStatistics::sendTracking(TMVideoStatistics::playTrackingAddress(pturl, tp, replayNum));
        pturl.clear();
    }
    m_video.reset();
    shouldReplay = false;
    replayNum = 0;
}

TMVideoController* TMCreateAdView::videoController() const { return m_video ? m_video->controller : nullptr; }

bool TMCreateAdView::changedVideoFrame(const engine2d::CCRect& frame)
{
    if (!m_video) {
        return false;
    }
    m_video->controller->changedFrame(frame);
    return true;
}
