/*
 * Hosts the ad carousel over a stage's game scene. gameSceneShown installs the bridge as the
 * carousel's host, creates and retains the controller on first use, and records in m_overPlay
 * whether play is on screen; playPauseChanged acts only while that flag is set and a controller
 * exists. All showing and hiding is requested by posting the carousel's notifications, not by
 * calling the controller directly. As host, the bridge also supplies the scene to draw on,
 * localized texts, event logging and an alert whose answer is passed on once.
 */
#include "shell/AdCarouselBridge.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/AppSettings.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "sdk/carousel/UIInfiniteAdCircleViewController.h"
#include "shell/LocalizedStrings.h"
#include "shell/UsageEvents.h"

// The pending answer is cleared before the answerer is released, so a late click reaches nothing.
// The bridge uninstalls itself only while it is still the installed host.
AdCarouselBridge::~AdCarouselBridge()
{
    purge();
    if (m_answerer) {
        m_answerer->answer = nullptr;
        m_answerer->release();
    }
    if (&UIInfiniteAdCircleHost::shared() == this) {
        UIInfiniteAdCircleHost::install(nullptr);
    }
}

void AdCarouselBridge::purge()
{
    // With the flag cleared, pause changes are ignored until gameSceneShown(true) runs again.
    m_overPlay = false;
    if (m_controller) {
        m_controller->release();
        m_controller = nullptr;
    }
}

std::string AdCarouselBridge::listURL()
{
    // The setting wins when present; otherwise the list path is joined to the ad server's address.
    return engine2d::AppSettings::text(kListSetting, joinUrl(serverAddress(Server::Ad), kDefaultListPath));
}

namespace {

void ask(const char* notification)
{
    engine2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(notification);
}

} // namespace

void AdCarouselBridge::gameSceneShown(bool shown)
{
    using Controller = UIInfiniteAdCircleViewController;
    // Set before the early return, so hiding the scene also stops pause handling.
    m_overPlay = shown;
    if (!shown) {
        if (m_controller) {
            // Nothing is posted when no carousel has been made yet.
            ask(Controller::kHideWithoutAnimationNotification);
        }
        return;
    }
    UIInfiniteAdCircleHost::install(this);
    if (!m_controller) {
        const float width = engine2d::VisibleRect::getVisibleRect().size.width;
        // A strip as wide as the visible area and kCarouselHeight tall, placed at the origin.
        m_controller = Controller::create(engine2d::CCRect(0, 0, width, kCarouselHeight), listURL());
        // Balanced by the release in purge.
        m_controller->retain();
    }
    // A scene that starts paused has it go at once.
    PlaySession* play
        = QNGameController::hasSharedGame() ? PlaySession::of(QNGameController::sharedGame()->getScene()) : nullptr;
    // Paused play hides the carousel without animation, instead of presenting it.
    if (play && play->isPaused()) {
        ask(Controller::kHideWithoutAnimationNotification);
    } else if (m_controller->isSuspended()) {
        // Only a carousel that is away is asked back: asking fetches its
        // list again while no ad is ready.
        ask(Controller::kPresentNotification);
    }
}

void AdCarouselBridge::playPauseChanged(bool paused)
{
    using Controller = UIInfiniteAdCircleViewController;
    // Ignored when no game scene is shown or no carousel exists.
    if (!m_overPlay || !m_controller) {
        return;
    }
    if (paused) {
        ask(Controller::kHideWithAnimationNotification);
        return;
    }
    // A slide away still under way ends here, so that the carousel comes
    // back now instead of going once play already goes on.
    if (m_controller->isShown() && m_controller->backgroundView()->numberOfRunningActions() > 0) {
        // Ends the running slide at once, so the present request below can take effect.
        ask(Controller::kHideWithoutAnimationNotification);
    }
    if (m_controller->isSuspended()) {
        ask(Controller::kPresentNotification);
    }
}

engine2d::CCNode* AdCarouselBridge::glView()
{
    if (QNGameController::hasSharedGame()) {
        // Falls back to the host's default view when there is no shared game or it has no scene.
        if (QNScene* scene = QNGameController::sharedGame()->getScene()) {
            return scene->getCCScene();
        }
    }
    return UIInfiniteAdCircleHost::glView();
}

std::string AdCarouselBridge::localizedString(const std::string& key) { return getLocalizedString(key); }

void AdCarouselBridge::logEvent(const std::string& name) { flurryLogEvent(name.c_str()); }

void AdCarouselBridge::showAlert(const std::string& title, const std::string& message,
    const std::string& cancelButton, const std::string& otherButton, AlertAnswer answer)
{
    // One answerer is made and reused; each alert replaces the pending answer, so only the latest
    // alert's answer is called.
    if (!m_answerer) {
        m_answerer = new AlertAnswerer();
    }
    m_answerer->answer = std::move(answer);
    wrapper::CCAlertView::create(title, message, m_answerer, { cancelButton, otherButton })->show();
}

void AdCarouselBridge::AlertAnswerer::alertViewClickedButtonAtIndex(int index)
{
    // The answer is taken out and cleared before it is called, so a second click does nothing and
    // a callback that opens another alert can set a fresh answer.
    AlertAnswer heard = std::move(answer);
    answer = nullptr;
    if (heard) {
        heard(index);
    }
}
