// The application shell as the game reaches it through its shell port: the
// game controller's shown play session, the application's version, its
// texts and alerts, the local store's purchase step, the about screen's
// reward request, the application object's tap bookkeeping and main-menu
// session, and the root view controller's goods shop and music picker. Installed by the application object at launch.
#pragma once

#include "game/ports/ShellPort.h"
#include "shell/AdCarouselBridge.h"

class ShellServices : public ShellPort {
public:
    PlaySession* shownPlaySession() override;
    std::string getBundleVersionString() override;
    int getBundleBuildNumber() override;
    std::string getLocalizedString(const std::string& key) override;
    std::string localizedFormat(const std::string& key, const char* ownFormat) override;
    void showAlert(const std::string& title, const std::string& message, const std::string& button) override;
    // The local store: the shop hears its reports.
    bool requestPurchase(const std::string& productId) override;
    // The loading panel, with touch input held off and the purchase mark
    // set until it is removed (or tapped away).
    void addProgressIndicator(const std::string& text) override;
    void removeProgressIndicator() override;
    void refreshTapPoints() override;
    void startMainMenuSession() override;
    // The about screen's reward request, sent by the delegate.
    void requestRedeem() override;
    // The account front's recovery of the previous version's save data.
    void userCenterRecoverUserData() override;
    // The application object's global purge.
    void purgeSharedObjects() override;
    // Through the application's root view controller.
    void showGoodsShop() override;
    bool showMusicPicker() override;
    // Through the Weibo game centre's front.
    bool shareToSinaWeibo(const engine2d::Sharing::ShareRecord& record) override;
    // The ad carousel over play; at a change of scene the more-games panel
    // leaves with the scene it was opened over.
    void gameSceneShown(bool shown) override;
    void playPauseChanged(PlaySession* play, bool paused) override;
    AdCarouselBridge& adCarousel() { return m_adCarousel; }

private:
    AdCarouselBridge m_adCarousel;
};
