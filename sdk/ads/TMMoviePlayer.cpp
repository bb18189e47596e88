/*
 * Draws the video player as a coloured layer with a host label, a hint label and a progress bar,
 * and plays by a clock, not a decoder: the director's scheduler calls update every frame. create
 * builds and autoreleases the layer; initPlayer reads the length setting, lays out the parts and
 * schedules the update, whose first call starts playback. update moves the position by the frame
 * time and tells the listener of the end, while stop unschedules it and drops the listener for
 * good. Touches inside the layer are swallowed, and a finished tap opens the address in the
 * browser.
 */
#include "sdk/ads/TMMoviePlayer.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/Report.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "sdk/ads/TMAdAddress.h"
#include "sdk/ads/TMAdButtons.h"

#include <cmath>
#include <cstdlib>

using namespace engine2d;

namespace {

constexpr const char* kPlayerFont = "Helvetica";
constexpr ccColor4B kPlayerScreen = { 12, 14, 22, 235 };
constexpr ccColor4B kPlayerTrack = { 70, 74, 90, 255 };
constexpr ccColor4B kPlayerPlayed = { 240, 190, 40, 255 };
constexpr float kPlayerBarHeight = 6;
constexpr float kPlayerMargin = 24;

// The setting's length, or the default (with one line) when it is not a
// positive number of seconds.
double videoLength()
{
    // An empty setting counts as unset, so the default is used without a report.
    const std::string text = AppSettings::text(TMMoviePlayer::kLengthSetting, "");
    if (text.empty()) {
        return TMMoviePlayer::kDefaultLengthSeconds;
    }
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    // Rejects text strtod cannot read at all, text with trailing characters, infinities or NaN,
    // and lengths outside (0, 3600]; e.g. "45s" stops at 's' and "0" is not positive, so both fall
    // back to 30 s.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(seconds) || seconds <= 0 || seconds > 3600) {
        report("setting %s '%s' is not a length in seconds; videos play %.0f s", TMMoviePlayer::kLengthSetting,
            text.c_str(), TMMoviePlayer::kDefaultLengthSeconds);
        return TMMoviePlayer::kDefaultLengthSeconds;
    }
    return seconds;
}

} // namespace

TMMoviePlayer* TMMoviePlayer::create(const std::string& address, const CCSize& size)
{
    auto* player = new TMMoviePlayer();
    // A failed init deletes the player at once and gives the caller null.
    if (!player->initPlayer(address, size)) {
        delete player;
        return nullptr;
    }
    // Autoreleased only after init succeeds, so the failure path above can delete it without the
    // pool releasing it again.
    player->autorelease();
    return player;
}

// Stopping in the destructor unschedules the update when stop was not called before.
TMMoviePlayer::~TMMoviePlayer() { stop(); }

bool TMMoviePlayer::initPlayer(const std::string& address, const CCSize& size)
{
    if (!initWithColor(kPlayerScreen, size.width, size.height)) {
        return false;
    }
    m_address = address;
    // The length is read once per player; a changed setting affects only players made later.
    m_duration = videoLength();
    const std::string host = TMAdAddress::host(address);
    const float factor = TMAdButtons::deviceFactor();
    // The address's host names the video; an address without one shows "Video". Font sizes scale
    // with the device factor.
    m_host = CCLabelTTF::labelWithString(host.empty() ? "Video" : host.c_str(), kPlayerFont, 22 * factor);
    // Addresses isWeb accepts get the hint to tap; any other address gets the notice that it
    // cannot be shown.
    m_hint = CCLabelTTF::labelWithString(
        TMAdAddress::isWeb(address) ? "Tap to watch the video in your browser" : "This video cannot be shown",
        kPlayerFont, 14 * factor);
    m_track = CCLayerColor::create(kPlayerTrack);
    m_progress = CCLayerColor::create(kPlayerPlayed);
    // A label or layer whose create returned null is skipped rather than added.
    for (CCNode* part : { static_cast<CCNode*>(m_host), static_cast<CCNode*>(m_hint),
             static_cast<CCNode*>(m_track), static_cast<CCNode*>(m_progress) }) {
        if (part) {
            addChild(part);
        }
    }
    // Places the parts for the first size and sizes the bar for position 0.
    layOut();
    // Over the game the key is the video's, never the scene's beneath it.
    setKeypadEnabled(true);
    // The platform's player plays whether or not it is on the screen yet.
    CCDirector::sharedDirector()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
    return true;
}

void TMMoviePlayer::setViewSize(const CCSize& size)
{
    setContentSize(size);
    // Lays out again after the resize, so the track and the bar follow the new width.
    layOut();
}

// The host and the hint stand above the middle, where the replay and play
// buttons come.
void TMMoviePlayer::layOut()
{
    const CCSize size = getContentSize();
    const float factor = TMAdButtons::deviceFactor();
    const float margin = kPlayerMargin * factor;
    if (m_host) {
        m_host->setPosition(CCPoint(size.width / 2, size.height * 0.75f));
    }
    if (m_hint) {
        m_hint->setPosition(CCPoint(size.width / 2, size.height * 0.75f - 30 * factor));
    }
    if (m_track) {
        // The track spans the width less one margin on each side, kept at zero or more so a very
        // narrow view gets an empty bar; e.g. a width of 480 with factor 1 gives 432 points.
        m_track->setContentSize(CCSize(std::max(0.0f, size.width - 2 * margin), kPlayerBarHeight * factor));
        m_track->setPosition(CCPoint(margin, margin));
    }
    if (m_progress) {
        m_progress->setPosition(CCPoint(margin, margin));
    }
    showProgress();
}

void TMMoviePlayer::showProgress()
{
    if (!m_progress || !m_track) {
        return;
    }
    // The played share is position over duration, capped at 1, and 0 when the duration is not
    // positive; e.g. 12 s of 30 s fills 0.4 of the track.
    const float share = m_duration > 0 ? static_cast<float>(std::min(1.0, m_position / m_duration)) : 0;
    const CCSize track = m_track->getContentSize();
    m_progress->setContentSize(CCSize(track.width * share, track.height));
}

void TMMoviePlayer::changeState(State state)
{
    // A repeated state notifies nobody, so the listener hears only real changes.
    if (m_state == state) {
        return;
    }
    m_state = state;
    if (m_listener) {
        m_listener->playerStateChanged();
    }
}

void TMMoviePlayer::play()
{
    // A stopped player never plays again.
    if (m_stopped) {
        return;
    }
    // At or past the end, play rewinds to 0 and empties the bar first, so a replay starts from the
    // beginning.
    if (m_position >= m_duration) {
        m_position = 0;
        showProgress();
    }
    // Marks playback as begun, so update stops calling play.
    m_started = true;
    changeState(State::Playing);
}

void TMMoviePlayer::pause()
{
    // Only a playing player pauses; a stopped or paused one is left as it is.
    if (m_state == State::Playing) {
        changeState(State::Paused);
    }
}

void TMMoviePlayer::stop()
{
    if (m_stopped) {
        return;
    }
    m_stopped = true;
    // The listener goes first, and the state is set directly rather than through changeState, so
    // no notice follows a stop.
    m_listener = nullptr;
    m_state = State::Stopped;
    // Ending the per-frame update freezes the clock from here on.
    CCDirector::sharedDirector()->getScheduler()->unscheduleUpdateForTarget(this);
}

void TMMoviePlayer::applicationDidEnterBackground() { pause(); }

void TMMoviePlayer::update(float dt)
{
    // The first scheduled frame starts playback, whether or not the layer is on the screen yet.
    if (!m_started) {
        play();
        return;
    }
    if (m_state != State::Playing) {
        return;
    }
    // The position moves by the frame time and is capped at the duration; e.g. at 29.99 of 30 s a
    // 0.033 s frame lands on exactly 30.
    m_position = std::min(m_duration, m_position + static_cast<double>(dt));
    showProgress();
    // The end sets Stopped through changeState, which sends a state notice, then reports
    // kFinishedPlaybackEnded; later frames return early until play runs again.
    if (m_position >= m_duration) {
        changeState(State::Stopped);
        if (m_listener) {
            m_listener->playerDidFinish(kFinishedPlaybackEnded);
        }
    }
}

void TMMoviePlayer::onEnter()
{
    CCLayerColor::onEnter();
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // Registered only while the layer is on the screen, at kTouchPriority and swallowing, so
        // touches the layer claims do not reach the game beneath.
        dispatcher->addTargetedDelegate(this, kTouchPriority, true);
    }
}

void TMMoviePlayer::onExit()
{
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The delegate is removed before the base onExit, so no touch reaches a layer that is
        // leaving the scene.
        dispatcher->removeDelegate(this);
    }
    CCLayerColor::onExit();
}

bool TMMoviePlayer::ccTouchBegan(CCTouch* touch, void* /*event*/)
{
    // A hidden player claims no touch, so the game beneath gets it.
    if (!isVisible()) {
        return false;
    }
    const CCPoint local = convertTouchToNodeSpace(touch);
    const CCSize size = getContentSize();
    // Claims only touches inside the layer's own rectangle, in node space from its origin.
    return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
}

void TMMoviePlayer::ccTouchEnded(CCTouch* touch, void* event)
{
    // The address opens on release, and only when the finger is still inside the layer, checked
    // with the same hit test as the press.
    if (ccTouchBegan(touch, event)) {
        TMAdAddress::openInBrowser(m_address);
    }
}

void TMMoviePlayer::keyBackClicked()
{
    // The back key goes to the listener; without one it does nothing.
    if (m_listener) {
        m_listener->playerBackKey();
    }
}
