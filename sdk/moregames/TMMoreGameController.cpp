/*
 * Implements the controller as one shared instance, with the panel maker and the alert presenter
 * held in statics beside it. Showing the panel sends the version request. A version that matches
 * the stored one reads the stored list. Any other version fetches the list through the JSON
 * loader, merges it, stores the version and reads the list back for the panel. A failed version or
 * list request falls back to the stored list, or to the connection alert when none is stored. The
 * status request, sent at start and on every return to the foreground, sets the platform status.
 */
#include "sdk/moregames/TMMoreGameController.h"

#include "sdk/common/UIDeviceExtend.h"
#include "sdk/moregames/TMMAdDataManager.h"
#include "sdk/moregames/TMMDataFetcher.h"
#include "sdk/moregames/TMMRewardManager.h"
#include "sdk/moregames/TMMUtil.h"

#include "analytics/ServerSettings.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/support/Utf8.h"

namespace {

// The one instance: set by initializeWithAppID and cleared by purgeShared.
TMMoreGameController*& theController()
{
    static TMMoreGameController* controller = nullptr;
    return controller;
}

TMMoreGameController::ViewFactory& viewFactory()
{
    static TMMoreGameController::ViewFactory factory;
    return factory;
}

TMMoreGameController::AlertPresenter& alertPresenter()
{
    static TMMoreGameController::AlertPresenter presenter;
    return presenter;
}

constexpr const char* kVersionQuery = "?m=Applist&a=getVersion";
constexpr const char* kStatusQuery = "?m=Applist&a=getStatus";
constexpr const char* kListQuery = "?m=Applist&a=get";

} // namespace

TMMoreGameController& TMMoreGameController::initializeWithAppID(
    const std::string& appId, TMMDelegate* delegate)
{
    if (!theController()) {
        // The pointer is stored before start runs, so sharedController already returns the
        // instance during the first requests and the reward pass.
        theController() = new TMMoreGameController(appId, delegate);
        theController()->start();
    }
    return *theController();
}

TMMoreGameController* TMMoreGameController::sharedController() { return theController(); }

void TMMoreGameController::purgeShared()
{
    // The destructor cancels the version and status transfers, whose callbacks hold this pointer.
    // The loader goes with its unique_ptr.
    delete theController();
    theController() = nullptr;
    TMMRewardManager::purgeShared();
    TMMAdDataManager::purgeShared();
    TMMDataFetcher::purgeShared();
}

void TMMoreGameController::setViewFactory(ViewFactory factory) { viewFactory() = std::move(factory); }

void TMMoreGameController::setAlertPresenter(AlertPresenter presenter)
{
    alertPresenter() = std::move(presenter);
}

TMMoreGameController::TMMoreGameController(const std::string& appId, TMMDelegate* delegate)
    : m_dataManager(TMMAdDataManager::initializeWithAppID(appId))
    , m_delegate(delegate)
    , m_appid(appId)
    , m_isPad(engine2d::isPad())
{
}

void TMMoreGameController::start()
{
    checkPlatformStatus();
    TMMRewardManager::sharedManager().doReward(m_appid);
}

TMMoreGameController::~TMMoreGameController()
{
    for (const auto& transfer : { m_versionTransfer, m_statusTransfer }) {
        if (transfer) {
            transfer->cancel();
        }
    }
}

void TMMoreGameController::showMoreGameViewWithRootView(engine2d::CCNode* rootView, int orientation)
{
    if (m_moreGameViewIsShowing) {
        engine2d::report("more games: the panel is already shown");
        return;
    }
    if (!viewFactory()) {
        engine2d::report("more games: no panel can be made");
        return;
    }
    // With no root view the factory gets a zero size.
    engine2d::CCSize winSize = rootView ? rootView->getContentSize() : engine2d::CCSize();
    TMMoreGameViewProtocol* view = viewFactory()(rootView, m_isPad, orientation, winSize);
    if (!view) {
        return;
    }
    view->show();
    m_moreGameView = view;
    // Set here, before the slide-in ends, so a version reply that comes early can already fill the
    // panel.
    m_moreGameViewIsShowing = true;
    // Each showing asks the server again whether the list has changed.
    checkADVersion();
}

void TMMoreGameController::closeMoreGameView()
{
    if (m_moreGameViewIsShowing && m_moreGameView) {
        m_moreGameView->close();
    }
}

bool TMMoreGameController::moreGameEnabled() const { return m_dataManager.moreGameEnabled(); }

// False also forgets the panel, so showAds and closeMoreGameView never reach a panel that has
// gone.
void TMMoreGameController::setMoreGameViewIsShowing(bool showing)
{
    m_moreGameViewIsShowing = showing;
    if (!showing) {
        m_moreGameView = nullptr;
    }
}

// Every system this runs on is current enough to hear the return (the kernel's
// own version says nothing of that).
void TMMoreGameController::applicationWillEnterForeground()
{
    if (m_moreGameViewIsShowing && m_moreGameView) {
        m_moreGameView->addAdsDisplayedCount();
    }
    checkPlatformStatus();
    TMMRewardManager::sharedManager().doReward(m_appid);
}

void TMMoreGameController::applicationWillTerminate() { TMMDataFetcher::sharedFetcher().saveAllData(); }

std::string TMMoreGameController::url(const char* query) const
{
    // The query already carries its '?', so the common parameters and the app id follow it after
    // '&'.
    return joinUrl(serverAddress(Server::CrossPromotion), query) + "&" + TMMUtil::parameters(m_appid);
}

void TMMoreGameController::checkADVersion() { sendPlain(kVersionTag, kVersionQuery); }

void TMMoreGameController::checkPlatformStatus() { sendPlain(kStatusTag, kStatusQuery); }

void TMMoreGameController::sendPlain(PlainTag tag, const char* query)
{
    // One transfer per tag: a new request of the same tag cancels the earlier one, and only the
    // latest reply is acted on.
    std::shared_ptr<engine2d::HttpTransfer>& transfer
        = tag == kVersionTag ? m_versionTransfer : m_statusTransfer;
    if (transfer) {
        transfer->cancel();
    }
    engine2d::HttpRequest request;
    request.url = url(query);
    request.maxBytes = kMaxPlainReplyBytes;
    transfer = engine2d::HttpClient::start(std::move(request),
        [this, tag](const engine2d::HttpResponse& response) { requestFinished(tag, response); });
}

void TMMoreGameController::requestFinished(PlainTag tag, const engine2d::HttpResponse& response)
{
    // Moving the member out empties it, marking this tag as done.
    std::shared_ptr<engine2d::HttpTransfer> transfer
        = std::move(tag == kVersionTag ? m_versionTransfer : m_statusTransfer);
    // A server error's page is no answer.
    const bool answered = response.completed && response.status >= 200 && response.status < 300;
    if (!answered) {
        engine2d::report("more games: the %s request failed (%s)", tag == kVersionTag ? "version" : "status",
            response.completed ? ("status " + std::to_string(response.status)).c_str()
                               : response.error.description.c_str());
    }
    std::optional<std::string> text;
    // A body that is not valid UTF-8 counts as answered with no text, not as a failure.
    if (answered && Utf8::isValid(response.body)) {
        text = response.body;
    }
    if (tag == kVersionTag) {
        if (answered) {
            checkADVersionSuccess(text);
        } else {
            checkADVersionFailed();
        }
    } else if (answered) {
        checkPlatformStatusSuccess(text);
    }
}

void TMMoreGameController::checkADVersionSuccess(const std::optional<std::string>& text)
{
    // Kept so that JSONLoaderDidLoad can store it once the new list is merged.
    m_serverVersion = text;
    // Returns without loading the panel and without the alert.
    if (!text || text->empty()) {
        engine2d::report("more games: the version reply is empty or not UTF-8 text");
        m_serverVersion.reset();
        return;
    }
    std::string stored;
    // For example, a stored "12" with a reply of "12" uses the stored list, while a reply of "13"
    // fetches the list again.
    if (engine2d::UserDefaults::standardUserDefaults().stringForKey(TMMAdDataManager::kListVersionKey, stored)
        && stored == *text) {
        m_dataManager.readADDataFromLocalDatebase();
        showAds();
        return;
    }
    requestADDataFromServer();
}

void TMMoreGameController::checkADVersionFailed()
{
    // The fallback for a failed version check and for a failed list fetch: the stored list if
    // there is one, otherwise the alert.
    m_dataManager.readADDataFromLocalDatebase();
    if (!m_dataManager.adArray().empty()) {
        showAds();
    } else {
        showConnectFailedAlert();
    }
}

void TMMoreGameController::checkPlatformStatusSuccess(const std::optional<std::string>& text)
{
    if (text) {
        // "1" enables the platform. Both "12abc" (read as 12) and "abc" (read as 0) disable it.
        m_dataManager.updatePlatformstatus(TMMUtil::integerValue(*text) == 1);
    }
}

void TMMoreGameController::requestADDataFromServer()
{
    // The new loader replaces any earlier one. Its replies come back through the two JSONLoader
    // methods.
    m_configureLoader = TMMJSONLoader::requestWithURL(url(kListQuery), this);
    m_configureLoader->setTimeOutSeconds(kAdListTimeoutSeconds);
    m_configureLoader->start();
}

void TMMoreGameController::JSONLoaderDidLoad(TMMJSONLoader* loader, const Json::Value& result)
{
    // A reply from any loader but the current one is treated as a failure.
    if (loader != m_configureLoader.get()) {
        showConnectFailedAlert();
        return;
    }
    m_dataManager.praseData(result, m_appid);
    if (m_serverVersion) {
        engine2d::UserDefaults& defaults = engine2d::UserDefaults::standardUserDefaults();
        // The version is stored only after its list is merged, so a later check matches only a
        // list that is already in storage.
        defaults.setString(TMMAdDataManager::kListVersionKey, *m_serverVersion);
        defaults.synchronize();
    }
    // The panel always gets the list as stored, not the raw reply.
    m_dataManager.readADDataFromLocalDatebase();
    showAds();
}

void TMMoreGameController::JSONLoaderDidFailedLoad(TMMJSONLoader*, const TMMJSONLoaderError& error)
{
    engine2d::report("more games: the list request failed (%s)",
        error.description.empty() ? error.domain.c_str() : error.description.c_str());
    checkADVersionFailed();
}

void TMMoreGameController::showAds()
{
    // The list reaches the panel only while it is shown.
    if (m_moreGameViewIsShowing && m_moreGameView) {
        m_moreGameView->loadViewByADData(m_dataManager.adArray(), m_dataManager.tmmPublisher());
    }
}

void TMMoreGameController::showConnectFailedAlert()
{
    // The alert belongs to the panel: with the panel gone, there is no one to tell.
    if (!m_moreGameViewIsShowing) {
        return;
    }
    if (!alertPresenter()) {
        engine2d::report("more games: %s", kConnectionFailedKey);
        closeMoreGameView();
        return;
    }
    // The dismissal looks up the shared instance instead of keeping this pointer, so it does
    // nothing if the controller was purged while the alert was up.
    alertPresenter()(kStringTable, kConnectionFailedKey, [] {
        if (TMMoreGameController* controller = sharedController()) {
            controller->closeMoreGameView();
        }
    });
}
