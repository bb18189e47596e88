/*
 * Answers game code's platform questions by forwarding to engine2d services: bundle facts read
 * from Info.plist, folders, URL opening, network reachability, the redeem request through the
 * shell port and sound effects. purgeAll prefers the handler the application installed and falls
 * back to dropping the localized strings. The trailing hooks return their argument or a constant
 * on this platform.
 */
#include "shell/PlatformFunctions.h"

#include "audio/SimpleAudioEngine.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/NetworkStatus.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UrlOpener.h"
#include "game/ports/ShellPort.h"
#include "shell/LocalizedStrings.h"

using namespace engine2d;

namespace {

constexpr const char* kInfoFile = "Info.plist";

PurgeHandler s_purgeHandler = nullptr;

// Loads the bundle's Info.plist dictionary on every call and copies the key's text into a
// std::string before releasing the dictionary, so the result does not point into it.
std::string infoValue(const char* key)
{
    CCDictionary* info = CCFileUtils::dictionaryWithContentsOfFile(kInfoFile);
    const std::string value = info->valueForKey(key)->getCString();
    info->release();
    return value;
}

} // namespace

std::string getBundleVersion() { return infoValue("CFBundleShortVersionString"); }

const char* getBundleVersionString()
{
    // Computed on the first call; the function-local static keeps the c_str pointer valid for the
    // rest of the run.
    static const std::string version = getBundleVersion();
    return version.c_str();
}

// atoi turns non-numeric text into 0; a value such as "42" gives 42.
int getBuildNumber() { return std::atoi(infoValue("CFBundleVersion").c_str()); }

std::string getBundleResourcePath(const std::string& name) { return CCFileUitlAddtion::bundleResource(name); }

std::string getDocumentsPath() { return AppFolders::documents(); }

bool openURL(const char* url) { return url && UrlOpener::open(url); }

namespace wrapper {
std::string getLanguageCode() { return CCApplication::getCurrentLanguageCode(); }
} // namespace wrapper

bool isNetworkAvailable() { return NetworkStatus::isReachable(); }

bool checkNetworkAvailable() { return isNetworkAvailable(); }

void requestRedeem() { ShellPort::shared().requestRedeem(); }

void installPurgeHandler(PurgeHandler handler) { s_purgeHandler = handler; }

void purgeAll()
{
    if (s_purgeHandler) {
        // An installed handler replaces the default purge entirely, so the localized strings are
        // only dropped if the handler drops them.
        s_purgeHandler(true);
        return;
    }
    purgeLocalizedStrings();
}

void playSoundEffect(const char* file)
{
    if (!file) {
        return;
    }
    SimpleAudioEngine::sharedEngine()->playEffect(file, false);
}

int onLoadingSceneStart(int value) { return value; }
int onLoadingSceneEnd(int value) { return value; }
int onNetworkUnavailable(int value) { return value; }
int onNetworkUnavailableForShare(int value) { return value; }
int gameSettingHook1(int value) { return value; }
int gameSettingHook2(int value) { return value; }
int gamePauseHook(int value) { return value; }
int gameSceneCallbackHook(int value) { return value; }
int gameSceneHook(int value) { return value; }
int ratePromptHook(int value) { return value; }
int offerWallEnabled() { return 1; }
int offerWallPointsHook(int value) { return value; }
int alwaysTrue() { return 1; }
