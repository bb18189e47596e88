// What the game asks of the application shell (shell/): the game
// controller's shown scene, the application's version, language and texts,
// its alerts and its store. Without the shell no scene is shown, the version
// is empty, the language is the platform's, a text is its own key, alerts
// are not shown and nothing can be bought.
#pragma once

#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/Sharing.h"
#include "game/ports/Port.h"

#include <string>

class PlaySession;

class ShellPort : public Port<ShellPort> {
public:
    // The play session of the scene the game controller shows, when that
    // is a game scene.
    virtual PlaySession* shownPlaySession() { return nullptr; }
    virtual std::string getBundleVersionString() { return ""; }
    virtual int getBundleBuildNumber() { return 0; }
    // The application's cached language number: 0 other, 1 simplified
    // Chinese, 2 traditional Chinese, 3 Japanese.
    virtual int cachedLanguage()
    {
        int language = engine2d::CCApplication::getCurrentLanguage();
        return language <= engine2d::kLanguageJapanese ? language : 0;
    }
    virtual std::string getLocalizedString(const std::string& key) { return key; }
    // A translated printf format for the key, used only when it formats the
    // same values as the caller's own format, which applies otherwise.
    virtual std::string localizedFormat(const std::string& /*key*/, const char* ownFormat) { return ownFormat; }
    virtual void showAlert(
        const std::string& /*title*/, const std::string& /*message*/, const std::string& /*button*/)
    {
    }
    // Hands a product to the store's purchase step, which reports the result
    // to the game later; false when the purchase cannot start. Without the
    // shell's store it is refused with the store's error alert.
    virtual bool requestPurchase(const std::string& /*productId*/)
    {
        showAlert(getLocalizedString("IAPTITLE"), getLocalizedString("IAPERROR"), getLocalizedString("OK"));
        return false;
    }
    // A stage has started: the shell's tap bookkeeping starts afresh.
    virtual void refreshTapPoints() { }
    // The first main menu of the process has opened: the shell's session
    // (volumes, prompts, the game centre) starts.
    virtual void startMainMenuSession() { }
    // The redeem offer and the account's recovery of saved data, which the
    // shell's bridges handle; without them the request is only logged.
    virtual void requestRedeem() { engine2d::report("the redeem offer is not available here"); }
    virtual void userCenterRecoverUserData()
    {
        engine2d::report("the account's recovery of saved data is not available here");
    }
    // The application's full-screen progress overlay while a purchase is
    // pending; it holds touch input off until it is removed. Without the
    // shell nothing shows.
    virtual void addProgressIndicator(const std::string& /*text*/) { }
    virtual void removeProgressIndicator() { }
    // The goods shop over the running game (the start menu's lottery
    // button); without the shell it is only logged.
    virtual void showGoodsShop() { engine2d::report("the goods shop is not available here"); }
    // The picker of the player's own songs; false when none can be shown
    // (the music folder's songs are then all taken).
    virtual bool showMusicPicker() { return false; }
    // A share to Sina Weibo. The shell signs the player in to the Weibo game
    // platform and posts there; without it the public share page takes it.
    virtual bool shareToSinaWeibo(const engine2d::Sharing::ShareRecord& record)
    {
        return engine2d::Sharing::share(engine2d::Sharing::kSinaWeibo, record);
    }
    // The start menu's way out: the application's global purge of the
    // game's shared objects, which saves the player and the account's cloud
    // data and ends the director. Without the shell it is only logged.
    virtual void purgeSharedObjects() { engine2d::report("the global purge is not available here"); }
    // The game controller has shown a stage's game scene (true) or another
    // scene (false): the shell's ad carousel drops in over play and leaves
    // with it.
    virtual void gameSceneShown(bool /*shown*/) { }
    // A play session's play has paused (true) or gone on (false): over the
    // shown one, the carousel steps aside while play is paused.
    virtual void playPauseChanged(PlaySession* /*play*/, bool /*paused*/) { }
};
