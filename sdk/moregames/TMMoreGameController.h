// The more-games library's entry object: made once at launch with the
// publishing game's id at the cross-promotion server. It shows the panel,
// checks whether the server's list is newer than the stored one, fetches and
// merges it, hands the stored list to the panel, keeps the platform status
// and starts a reward pass at launch and on every return to the foreground.
//
// The shell gives it the panel's maker, a way to show the connection alert
// and the application's life-cycle events; everything runs on the main
// thread.
#pragma once

#include "sdk/moregames/TMMDelegate.h"
#include "sdk/moregames/TMMJSONLoader.h"
#include "sdk/moregames/TMMoreGameViewProtocol.h"

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/platform/HttpClient.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine2d {
class CCNode;
}

class TMMAdDataManager;

class TMMoreGameController final : public TMMJSONLoaderDelegate {
public:
    static constexpr const char* kStringTable = "TMMLocalizable";
    static constexpr const char* kConnectionFailedKey = "TMM Connection Failed";
    static constexpr double kAdListTimeoutSeconds = 20.0;
    // A version or status reply is a short text.
    static constexpr std::size_t kMaxPlainReplyBytes = 4096;
    enum PlainTag { kVersionTag = 0, kStatusTag = 1 };

    // Makes the panel for a root view (null: none), adds it to the view and
    // gives it; null when no panel can be made.
    using ViewFactory = std::function<TMMoreGameViewProtocol*(
        engine2d::CCNode* rootView, bool isPad, int orientation, const engine2d::CCSize& winSize)>;
    // Shows a message (a key of a string table) with one "OK" button and
    // calls dismissed when it goes.
    using AlertPresenter = std::function<void(
        const std::string& table, const std::string& key, std::function<void()> dismissed)>;

    // Made on the first call; later calls return it and ignore their arguments.
    static TMMoreGameController& initializeWithAppID(const std::string& appId, TMMDelegate* delegate);
    static TMMoreGameController* sharedController();
    // Forgets the instance and the library's other shared objects.
    static void purgeShared();

    static void setViewFactory(ViewFactory factory);
    static void setAlertPresenter(AlertPresenter presenter);

    // orientation: 1 landscape, 0 portrait. Ignored while a panel is shown.
    void showMoreGameViewWithRootView(engine2d::CCNode* rootView, int orientation);
    void closeMoreGameView();
    bool moreGameEnabled() const;

    TMMAdDataManager& dataManager() const { return m_dataManager; }
    TMMDelegate* delegate() const { return m_delegate; }
    const std::string& appid() const { return m_appid; }
    bool isPad() const { return m_isPad; }
    const std::optional<std::string>& serverVersion() const { return m_serverVersion; }
    TMMoreGameViewProtocol* moreGameView() const { return m_moreGameView; }
    bool moreGameViewIsShowing() const { return m_moreGameViewIsShowing; }
    // Written by the panel; false means it has gone, and it is forgotten.
    void setMoreGameViewIsShowing(bool showing);

    void applicationWillEnterForeground();
    void applicationWillTerminate();

    void JSONLoaderDidLoad(TMMJSONLoader* loader, const Json::Value& result) override;
    void JSONLoaderDidFailedLoad(TMMJSONLoader* loader, const TMMJSONLoaderError& error) override;

    ~TMMoreGameController();
    TMMoreGameController(const TMMoreGameController&) = delete;
    TMMoreGameController& operator=(const TMMoreGameController&) = delete;

private:
    TMMoreGameController(const std::string& appId, TMMDelegate* delegate);
    // The status request and the first reward pass, once the instance is shared.
    void start();

    void checkADVersion();
    void checkPlatformStatus();
    void requestADDataFromServer();
    void showAds();
    void showConnectFailedAlert();
    void sendPlain(PlainTag tag, const char* query);
    void requestFinished(PlainTag tag, const engine2d::HttpResponse& response);
    void checkADVersionSuccess(const std::optional<std::string>& text);
    void checkADVersionFailed();
    void checkPlatformStatusSuccess(const std::optional<std::string>& text);
    std::string url(const char* query) const;

    TMMAdDataManager& m_dataManager;
    TMMDelegate* m_delegate;
    std::unique_ptr<TMMJSONLoader> m_configureLoader;
    std::shared_ptr<engine2d::HttpTransfer> m_versionTransfer;
    std::shared_ptr<engine2d::HttpTransfer> m_statusTransfer;
    std::string m_appid;
    bool m_isPad;
    std::optional<std::string> m_serverVersion;
    TMMoreGameViewProtocol* m_moreGameView = nullptr;
    bool m_moreGameViewIsShowing = false;
};
