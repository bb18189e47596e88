/*
 * Acts as the platform application delegate. The constructor registers the instance as the shared
 * controller. didFinishLaunchingWithOptions runs once: it clears this version's caches if needed,
 * names the GL view, starts the launch notices, runs the application object and starts the music.
 * The life-cycle handlers pass pause, resume, background, foreground and terminate on to the
 * director, the application object and the shell's libraries. A settings flag named after the
 * bundle version means caches are cleared once per version, and the loading-panel and purchasing
 * calls forward to the free functions of the same names.
 */
#include "shell/AppController.h"

#include "audio/SimpleAudioEngine.h"
#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCTextureCacheAddtion.h"
#include "engine2d/textures/CCTextureCache.h"
#include "game/settings/SettingsAPI.h"
#include "online/CoinsRewardManager.h"
#include "shell/KDActivityView.h"
#include "shell/LaunchNotices.h"
#include "shell/PlatformFunctions.h"
#include "shell/ShellLibraries.h"

#include <sys/utsname.h>

#include <string>

using namespace engine2d;

namespace {

// The delegate constructed most recently. The destructor clears it only while it still points to
// that instance, so destroying an older delegate does not drop a newer one.
AppController* g_controller = nullptr;

} // namespace

AppController::AppController() { g_controller = this; }

AppController::~AppController()
{
    if (g_controller == this) {
        g_controller = nullptr;
    }
}

AppController* AppController::sharedAppController() { return g_controller; }

bool AppController::didFinishLaunchingWithOptions()
{
    // A second call returns true without running the sequence again.
    if (m_launched) {
        return true;
    }
    m_launched = true;
    // The flag is set only after removal, so an interrupted clearing runs again at the next
    // launch.
    if (shouldRemoveCacheFile()) {
        removeCacheFile();
        tagThisVersionDidRefreshCache();
    }
    CCEGLView::sharedOpenGLView()->setViewName("Velorin");
    CCApplication* application = CCApplication::sharedApplication();
    if (!application) {
        return false;
    }
    // Reminders due while away, and the push registration's answer.
    startLaunchNotices(*this);
    // Runs after the launch notices have been started.
    application->run();
    SimpleAudioEngine* audio = SimpleAudioEngine::sharedEngine();
    audio->playBackgroundMusic("music_1.mp3", true);
    // Uses the saved MusicVolume setting, or 0 when it was never saved.
    audio->setBackgroundMusicVolume(getFloatSetting("MusicVolume", 0.0f));
    return true;
}

void AppController::applicationWillResignActive() { CCDirector::sharedDirector()->pause(); }

void AppController::applicationDidBecomeActive()
{
    CCDirector::sharedDirector()->resume();
    // Sends the conversion ping on every activation, after the director resumes.
    ShellLibraries::shared().sendConversionPing();
}

void AppController::applicationDidEnterBackground()
{
    // Reminders are scheduled from the current time here and again on terminate.
    pushNotifacation();
    if (CCApplication* application = CCApplication::sharedApplication()) {
        application->applicationDidEnterBackground();
    }
    ShellLibraries::shared().adLibraryDidEnterBackground();
}

void AppController::applicationWillEnterForeground()
{
    ShellLibraries& libraries = ShellLibraries::shared();
    // The libraries hear about the foreground before the application object does.
    libraries.adLibraryWillEnterForeground();
    libraries.moreGamesWillEnterForeground();
    if (CCApplication* application = CCApplication::sharedApplication()) {
        application->applicationWillEnterForeground();
    }
}

void AppController::applicationWillTerminate()
{
    pushNotifacation();
    ShellLibraries& libraries = ShellLibraries::shared();
    libraries.moreGamesWillTerminate();
    libraries.analyticsWillTerminate();
}

void AppController::applicationDidReceiveMemoryWarning()
{
    // Drops the director's cached data and any textures no longer in use.
    CCDirector::sharedDirector()->purgeCachedData();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    CCLog("applicationDidReceiveMemoryWarning");
}

// No sharing kit claims a callback scheme yet, so every URL is the
// application's own.
bool AppController::handleOpenURL(const std::string& /*url*/) { return true; }

std::string AppController::AppVersion() { return getBundleVersion(); }

std::string AppController::platform()
{
    struct utsname name;
    // The machine field of uname, or empty text when the call fails.
    return uname(&name) == 0 ? name.machine : "";
}

// For example, version "2.1" gives the key "2.1CacheRemoved".
std::string AppController::tagStringForVersion() { return AppVersion() + "CacheRemoved"; }

bool AppController::shouldRemoveCacheFile() { return !getBoolSetting(tagStringForVersion().c_str(), false); }

void AppController::removeCacheFile()
{
    CCTextureCacheAddtion::sharedCacheAddtion()->removeDiskCacheForScreenModifier();
    CCFileUitlAddtion::removeDiskCacheForScreenModifier();
}

void AppController::tagThisVersionDidRefreshCache()
{
    setBoolSetting(tagStringForVersion().c_str(), true);
    // Written to storage at once, so the flag survives even if the process ends soon after.
    synchronizeSettings();
}

// The loading panel is the bridges' one; the delegate's switches drive it.
void AppController::addProgressIndicator(const std::string& text) { ::addProgressIndicator(text); }

void AppController::showProgressIndicator() { ::showProgressIndicator(); }

void AppController::hideProgressIndicator() { ::hideProgressIndicator(); }

void AppController::removeProgressIndicator() { ::removeProgressIndicator(); }

void AppController::setUserInteractionEnabled(bool enabled) { ::setUserInteractionEnabled(enabled); }

void AppController::setIsPurchasing(bool purchasing) { ::setIsPurchasing(purchasing); }

bool AppController::isPurchasing() const { return ::isPurchasing(); }

// Static, so rewards can be granted without a delegate instance.
void AppController::grantRewardCoins(int n) { CoinsRewardManager::rewardCoinsFromAd(n); }

bool AppController::keepsVirtualCurrency() const { return CoinsRewardManager::grantsAreKept(); }
