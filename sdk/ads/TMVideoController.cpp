/*
 * Drives one video ad's player and its controls from the player's listener notices. start makes
 * and retains a player the size of the window, adds this controller to the process-wide running
 * list and hands the player to the application. While no close button exists, a state change adds
 * it, sends the builder's tracking address once and starts the 1 s seconds-left label. The end of
 * playback adds a replay button, a return from the background either resumes or offers a play
 * button, and stopVideo tears all of this down. The builder's replay count and replay flag are
 * read and changed throughout.
 */
#include "sdk/ads/TMVideoController.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "sdk/ads/TMAdButtons.h"
#include "sdk/ads/TMBasicData.h"
#include "sdk/ads/TMCreateAdView.h"
#include "sdk/ads/TMVideoStatistics.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

// The label is a square of this side in points, before the device factor.
constexpr float kRemainLabelSide = 40;

CCScheduler* videoScheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// The videos running now, for the application's life-cycle notices.
std::vector<TMVideoController*>& running()
{
    // A function-local static, so the list exists on first use; controllers join it in start and
    // leave it in stopVideo.
    static std::vector<TMVideoController*> videos;
    return videos;
}

// The lower left corner of the button centred in the view.
CCPoint centredIn(const CCSize& view, CCMenuItem* button)
{
    // e.g. a 100 by 60 button in a 480 by 320 view gets (190, 130).
    const CCSize size = button->boundingBox().size;
    return CCPoint((view.width - size.width) / 2, (view.height - size.height) / 2);
}

} // namespace

TMVideoController::TMVideoController(TMCreateAdView& builder)
    : m_builder(builder)
{
}

TMVideoController::~TMVideoController() { stopVideo(); }

bool TMVideoController::start(const std::string& address)
{
    const CCSize screen = CCDirector::sharedDirector()->getWinSize();
    // The player covers the whole window; changedFrame can move and resize it later.
    m_movieController = TMMoviePlayer::create(address, screen);
    if (!m_movieController) {
        return false;
    }
    // Retained because create autoreleases it; stopVideo releases it.
    m_movieController->retain();
    m_movieController->setListener(this);
    // Joins the list only once a player exists, so the life-cycle loops reach only controllers
    // with a player.
    running().push_back(this);
    if (TessimoAdDelegate* application = TMBasicData::shareTMBasicData().delegate()) {
        // The application gets the player along with the current event name; without a delegate
        // nothing is handed over, and start still succeeds.
        application->didReceived(m_movieController, m_builder.eventParameters());
    }
    return true;
}

TMAdButtons* TMVideoController::buttons()
{
    // The button menu is made when first needed and added on the player at z 1; a failed create
    // leaves it null, and the next call tries again.
    if (!m_buttons && m_movieController) {
        m_buttons = TMAdButtons::create();
        if (m_buttons) {
            m_movieController->addChild(m_buttons, 1);
        }
    }
    return m_buttons;
}

void TMVideoController::addButton(CCMenuItem*& button, const char* picture, SEL_MenuHandler selector)
{
    TMAdButtons* menu = buttons();
    // Without a menu the field is set to null, so later checks for that button see none and may
    // try to add it again.
    button = menu ? menu->addButton(picture, this, selector) : nullptr;
    placeButtons();
}

void TMVideoController::playerStateChanged()
{
    // Setup runs only until a close button exists, so later changes (pause, replay, end) return
    // here; if the button could not be made, the next change repeats the setup and counts one more
    // play.
    if (m_closeButton || !m_movieController) {
        return;
    }
    // Counts the first play; repeatPlayVideo counts each replay.
    ++m_builder.replayNum;
    addButton(m_closeButton, "close_button", menu_selector(TMVideoController::closeButtonTapped));
    // The tracking address is cleared after sending, so it goes out at most once per builder.
    if (!m_builder.surl.empty()) {
        TMVideoStatistics::sendTracking(m_builder.surl);
        m_builder.surl.clear();
    }
    // The label starts empty; changedRemainTime fills it right after the buttons are placed.
    if (!m_remainTime) {
        const float side = kRemainLabelSide * TMAdButtons::deviceFactor();
        m_remainTime = CCLabelTTF::labelWithString(
            "", CCSize(side, side), kCCTextAlignmentCenter, "Helvetica", 16 * TMAdButtons::deviceFactor());
        if (m_remainTime) {
            m_remainTime->setColor(ccColor3B { 255, 255, 255 });
            m_movieController->addChild(m_remainTime, 1);
        }
    }
    placeButtons();
    changedRemainTime();
    // Any earlier timer is removed first, so two never run for this target; the flag tells
    // stopTimer there is one to remove.
    stopTimer();
    videoScheduler()->scheduleSelector(schedule_selector(TMVideoController::changedRemainTime), this, 1.0f, false);
    m_timerRunning = true;
}

void TMVideoController::changedRemainTime(float /*dt*/)
{
    if (!m_remainTime || !m_movieController) {
        return;
    }
    // Whole seconds of duration minus whole seconds played; e.g. 30 s with 12.7 played gives 30 -
    // 12 = 18, shown as "17s".
    const long left = std::lround(std::floor(m_movieController->playableDuration()))
        - std::lround(std::floor(m_movieController->currentPlaybackTime()));
    // At the end the count is 0, so the label hides rather than show "-1s"; at 29.2 of 30 it still
    // shows "0s".
    if (left - 1 < 0) {
        m_remainTime->setVisible(false);
        return;
    }
    m_remainTime->setString((std::to_string(left - 1) + "s").c_str());
    m_remainTime->setVisible(true);
}

void TMVideoController::playerDidFinish(int reason)
{
    // Only a normal end offers a replay; error reasons, and any notice once the player is gone,
    // are ignored.
    if (reason != TMMoviePlayer::kFinishedPlaybackEnded || !m_movieController) {
        return;
    }
    // Marks the video as ended, so neither the return from the background nor the play button
    // restarts it.
    m_builder.shouldReplay = true;
    if (!m_repeatPlayButton) {
        addButton(m_repeatPlayButton, "repeat_play", menu_selector(TMVideoController::repeatPlayVideo));
    }
}

void TMVideoController::repeatPlayVideo(CCObject* /*sender*/)
{
    if (!m_movieController) {
        return;
    }
    ++m_builder.replayNum;
    // The player is at its end, so play rewinds it to the start.
    m_movieController->play();
    // The replay button goes once used and comes back at the next end; clearing the flag lets play
    // and resume work again.
    removeButton(m_repeatPlayButton);
    m_builder.shouldReplay = false;
}

void TMVideoController::enterBackground()
{
    // The platform's player pauses by itself; the ad adds nothing to it.
    if (m_movieController) {
        m_movieController->applicationDidEnterBackground();
    }
}

void TMVideoController::enterForeground()
{
    // Acts only on a paused player whose video has not ended; a playing, stopped or finished video
    // is left alone.
    if (!m_movieController || m_movieController->playbackState() != TMMoviePlayer::State::Paused
        || m_builder.shouldReplay) {
        return;
    }
    // With vbf set the video resumes by itself; otherwise a single play button waits for a tap.
    if (m_builder.vbf) {
        m_movieController->play();
    } else if (!m_playButton) {
        addButton(m_playButton, "play", menu_selector(TMVideoController::playVideo));
    }
}

void TMVideoController::applicationWillEnterForeground()
{
    // Loops over a copy of the list, so it stays valid if the list changes during a notice.
    const std::vector<TMVideoController*> videos = running();
    for (TMVideoController* video : videos) {
        video->enterForeground();
    }
}

void TMVideoController::applicationDidEnterBackground()
{
    const std::vector<TMVideoController*> videos = running();
    for (TMVideoController* video : videos) {
        video->enterBackground();
    }
}

void TMVideoController::playVideo(CCObject* /*sender*/)
{
    // An ended video restarts through the replay button, not this one.
    if (m_builder.shouldReplay || !m_movieController) {
        return;
    }
    m_movieController->play();
    removeButton(m_playButton);
}

void TMVideoController::closeButtonTapped(CCObject* /*sender*/)
{
    // Closing lets go of this object; it lives on until its button's call ends.
    retain();
    m_builder.closeVideo();
    release();
}

void TMVideoController::playerBackKey()
{
    // Until the close button appears, the back key does nothing.
    if (m_closeButton) {
        closeButtonTapped(m_closeButton);
    }
}

void TMVideoController::stopTimer()
{
    // Unschedules only a timer that was started and clears the flag, so a second call does
    // nothing.
    if (m_timerRunning) {
        videoScheduler()->unscheduleSelector(schedule_selector(TMVideoController::changedRemainTime), this);
        m_timerRunning = false;
    }
}

void TMVideoController::stopVideo()
{
    stopTimer();
    if (!m_movieController) {
        return;
    }
    auto& videos = running();
    // Leaves the running list first, so no life-cycle notice reaches this controller during the
    // teardown.
    videos.erase(std::remove(videos.begin(), videos.end(), this), videos.end());
    TMMoviePlayer* player = m_movieController;
    // The field is cleared before the player is touched, so anything called during the teardown
    // sees no player and returns early.
    m_movieController = nullptr;
    // The buttons, menu and label are the player's children and go with it below, so only the
    // pointers are cleared here.
    m_closeButton = m_repeatPlayButton = m_playButton = nullptr;
    m_buttons = nullptr;
    m_remainTime = nullptr;
    // Without a listener, pause and stop send no notice back here; stop also halts the player's
    // clock for good.
    player->setListener(nullptr);
    player->pause();
    player->stop();
    player->removeAllChildrenWithCleanup(true);
    player->removeFromParentAndCleanup(true);
    // Removing the player from its parent and then releasing it gives up the hold taken in start.
    player->release();
}

void TMVideoController::removeButton(CCMenuItem*& button)
{
    if (button) {
        button->removeFromParentAndCleanup(true);
        button = nullptr;
    }
}

void TMVideoController::placeButtons()
{
    if (!m_movieController) {
        return;
    }
    const CCSize view = m_movieController->getContentSize();
    if (m_closeButton) {
        const CCSize size = m_closeButton->boundingBox().size;
        // The close button goes in the top right corner; e.g. a 40 by 40 button in a 480 by 320
        // view gets (440, 280).
        m_closeButton->setPosition(CCPoint(view.width - size.width, view.height - size.height));
    }
    for (CCMenuItem* button : { m_repeatPlayButton, m_playButton }) {
        if (button) {
            button->setPosition(centredIn(view, button));
        }
    }
    if (m_remainTime) {
        const CCSize label = m_remainTime->getContentSize();
        // The label's centre sits half its size from the top left corner, so the label lies flush
        // in that corner.
        m_remainTime->setPosition(CCPoint(label.width / 2, view.height - label.height / 2));
    }
}

void TMVideoController::changedFrame(const CCRect& frame)
{
    if (!m_movieController) {
        return;
    }
    // The frame is measured from the top left and the engine's origin is the bottom left, so y is
    // flipped: e.g. a frame at y 20 and 100 high on a 320 high screen lands at 200.
    const float screenHeight = CCDirector::sharedDirector()->getWinSize().height;
    m_movieController->setPosition(
        CCPoint(frame.origin.x, screenHeight - frame.origin.y - frame.size.height));
    m_movieController->setViewSize(frame.size);
    placeButtons();
}
