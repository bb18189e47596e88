#include "shell/AdCarouselBridge.h"

#include "analytics/ServerSettings.h"
#include "engine2d/CCDirector.h"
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

AdCarouselBridge::~AdCarouselBridge()
{
    purge();
    if (m_pauseWatch) {
        m_pauseWatch->release();
    }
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
    if (m_pauseWatch) {
        m_pauseWatch->stop();
        m_pauseWatch->controller = nullptr;
    }
    if (m_controller) {
        m_controller->release();
        m_controller = nullptr;
    }
}

std::string AdCarouselBridge::listURL()
{
    return engine2d::AppSettings::text(kListSetting, joinUrl(serverAddress(Server::Ad), kDefaultListPath));
}

void AdCarouselBridge::gameSceneShown(bool shown)
{
    if (!m_pauseWatch) {
        m_pauseWatch = new PauseWatch();
    }
    if (!shown) {
        m_pauseWatch->stop();
        if (m_controller) {
            engine2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(
                UIInfiniteAdCircleViewController::kHideWithoutAnimationNotification);
        }
        return;
    }
    UIInfiniteAdCircleHost::install(this);
    if (!m_controller) {
        const float width = engine2d::VisibleRect::getVisibleRect().size.width;
        m_controller = UIInfiniteAdCircleViewController::create(engine2d::CCRect(0, 0, width, kCarouselHeight), listURL());
        m_controller->retain();
    }
    m_pauseWatch->start(m_controller);
}

void AdCarouselBridge::PauseWatch::start(UIInfiniteAdCircleViewController* watched)
{
    controller = watched;
    lastPaused = -1;
    if (!scheduler) {
        scheduler = engine2d::CCDirector::sharedDirector()->getScheduler();
        scheduler->retain();
        scheduler->scheduleUpdateForTarget(this, 0, false);
    }
}

void AdCarouselBridge::PauseWatch::stop()
{
    if (scheduler) {
        scheduler->unscheduleUpdateForTarget(this);
        scheduler->release();
        scheduler = nullptr;
    }
}

void AdCarouselBridge::PauseWatch::update(float)
{
    PlaySession* play
        = QNGameController::hasSharedGame() ? PlaySession::of(QNGameController::sharedGame()->getScene()) : nullptr;
    const int paused = play && play->isPaused() ? 1 : 0;
    const bool first = lastPaused < 0;
    const bool changed = paused != lastPaused;
    lastPaused = paused;
    using Controller = UIInfiniteAdCircleViewController;
    const char* ask = nullptr;
    if (paused) {
        // A scene that starts paused has it go at once; later pauses let it
        // slide.
        if (changed) {
            ask = first ? Controller::kHideWithoutAnimationNotification : Controller::kHideWithAnimationNotification;
        }
    } else if (controller && controller->isSuspended()) {
        // Only a carousel that is away is asked back (asking fetches its
        // list again while no ad is ready), also one whose slide away ended
        // after play went on.
        ask = Controller::kPresentNotification;
    }
    if (ask) {
        engine2d::CCNotificationCenter::sharedNotificationCenter()->postNotification(ask);
    }
}

engine2d::CCNode* AdCarouselBridge::glView()
{
    if (QNGameController::hasSharedGame()) {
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
    if (!m_answerer) {
        m_answerer = new AlertAnswerer();
    }
    m_answerer->answer = std::move(answer);
    wrapper::CCAlertView::create(title, message, m_answerer, { cancelButton, otherButton })->show();
}

void AdCarouselBridge::AlertAnswerer::alertViewClickedButtonAtIndex(int index)
{
    AlertAnswer heard = std::move(answer);
    answer = nullptr;
    if (heard) {
        heard(index);
    }
}
