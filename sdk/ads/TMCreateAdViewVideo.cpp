/*
 * The video state holds nothing, starting and closing a video do nothing, and refitting reports
 * that no video runs.
 */
#include "sdk/ads/TMCreateAdView.h"

struct TMCreateAdView::VideoState { };

void TMCreateAdView::VideoStateDeleter::operator()(VideoState* state) const
{
    delete state;
}

void TMCreateAdView::createVideoView(const std::string&) { }

void TMCreateAdView::closeVideo() { }

bool TMCreateAdView::changedVideoFrame(const engine2d::CCRect&)
{
    return false;
}
