/*
 * Implements the game's shell port by forwarding each request to the shell object that owns it:
 * the game controller, the application delegate, the app controller, the root view controller, the
 * store step, the user centre or the sharing bridge. Calls that need the delegate or the app
 * controller do nothing when it is absent. The goods shop falls back to the base port when there
 * is no root view controller. The ad carousel member is the only state held here, and it hears
 * scene and pause changes.
 */
#include "shell/ShellServices.h"

#include "framework/QNGameController.h"
#include "game/PlaySession.h"
#include "game/ui/CCAlertView.h"
#include "game/ui/ShopLayer.h"
#include "game/ui/StoreStep.h"
#include "online/account/TMUserCenterController.h"
#include "shell/AppController.h"
#include "shell/AppDelegateBase.h"
#include "shell/CCDirectorAddition.h"
#include "shell/KDActivityView.h"
#include "shell/LibraryBridges.h"
#include "shell/LocalizedStrings.h"
#include "shell/PlatformFunctions.h"
#include "shell/RootViewControllerBase.h"
#include "shell/SharingBridges.h"


PlaySession* ShellServices::shownPlaySession()
{
    // Null while no game controller exists. Otherwise it is whatever session PlaySession::of finds
    // for the controller's current scene.
    return QNGameController::hasSharedGame() ? PlaySession::of(QNGameController::sharedGame()->getScene())
                                              : nullptr;
}

void ShellServices::gameSceneShown(bool shown)
{
    // The more-games panel hears of the scene change before the carousel does.
    moreGamesSceneChanged();
    m_adCarousel.gameSceneShown(shown);
}

void ShellServices::playPauseChanged(PlaySession* play, bool paused)
{
    // Only the session on screen moves the carousel. Pauses of a null session or of another
    // session are ignored.
    if (play && play == shownPlaySession()) {
        m_adCarousel.playPauseChanged(paused);
    }
}

std::string ShellServices::getBundleVersionString() { return AppController::AppVersion(); }

int ShellServices::getBundleBuildNumber() { return getBuildNumber(); }

std::string ShellServices::getLocalizedString(const std::string& key) { return ::getLocalizedString(key); }

std::string ShellServices::localizedFormat(const std::string& key, const char* ownFormat)
{
    return ::localizedFormat(key, ownFormat);
}

void ShellServices::showAlert(const std::string& title, const std::string& message, const std::string& button)
{
    wrapper::CCAlertView::create(title, message, nullptr, { button })->show();
}

bool ShellServices::requestPurchase(const std::string& productId)
{
    // The shared shop layer is fetched first and its result discarded. The store step's answer to
    // the purchase is what is returned.
    ShopLayer::sharedShopLayer();
    return StoreStep::sharedStoreStep()->buyProduct(productId);
}

// The purchase mark and the disabled touch input are set before the panel appears. The
// removeProgressIndicator below forwards only the panel's removal.
void ShellServices::addProgressIndicator(const std::string& text)
{
    ::setIsPurchasing(true);
    ::setUserInteractionEnabled(false);
    ::addProgressIndicator(text);
}

void ShellServices::removeProgressIndicator() { ::removeProgressIndicator(); }

void ShellServices::refreshTapPoints()
{
    if (AppDelegateBase* application = AppDelegateBase::sharedAppDelegate()) {
        application->refreshTapPoints();
    }
}

void ShellServices::requestRedeem()
{
    if (AppController* controller = AppController::sharedAppController()) {
        controller->requestRedeem();
    }
}

void ShellServices::purgeSharedObjects()
{
    if (AppDelegateBase* application = AppDelegateBase::sharedAppDelegate()) {
        application->purgeSharedObjects(false);
    }
}

void ShellServices::userCenterRecoverUserData() { TMUserCenterController::sharedController().recoverUserData(); }

void ShellServices::startMainMenuSession()
{
    if (AppDelegateBase* application = AppDelegateBase::sharedAppDelegate()) {
        application->startMainMenuSession();
    }
}

void ShellServices::showGoodsShop()
{
    if (RootViewControllerBase* root = CCDirectorAddition::sharedDirectorAddition()->currentRootViewController()) {
        root->showEBViewController();
        return;
    }
    // With no root view controller, the port's base behaviour answers.
    ShellPort::showGoodsShop();
}

bool ShellServices::showMusicPicker()
{
    RootViewControllerBase* root = CCDirectorAddition::sharedDirectorAddition()->currentRootViewController();
    // False both when there is no root view controller and when it cannot make a picker.
    return root && root->UserSelectMusicFiles();
}

bool ShellServices::shareToSinaWeibo(const engine2d::Sharing::ShareRecord& record)
{
    return SharingBridges::shareToSinaWeibo(record);
}
