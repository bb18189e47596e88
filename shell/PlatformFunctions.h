// What game code asks of the platform beyond texts and resource names:
// bundle facts, today's date, folders, the URL opener, the network state,
// a few shell operations, and the hooks where another platform would act.
#pragma once

#include <string>

// The bundle's "CFBundleShortVersionString" (empty when the bundle says
// none).
std::string getBundleVersion();
// The same, kept by the bridge: the pointer stays valid for the run.
const char* getBundleVersionString();
// The bundle's "CFBundleVersion" as an integer (0 when missing).
int getBuildNumber();
// Today's date as yyyymmdd is getTodayDateNumber of game/settings/TodayDate.h.
// The full path of the bundle resource, or empty when the bundle has none.
std::string getBundleResourcePath(const std::string& name);
// The Documents folder, or empty when there is none.
std::string getDocumentsPath();
// Hands the URL to the desktop's opener (http, https and mailto only).
bool openURL(const char* url);

namespace wrapper {
// The player's most preferred language, such as "en" or "zh-Hans".
std::string getLanguageCode();
} // namespace wrapper

// True when the network can be reached (engine2d/platform/NetworkStatus.h,
// whose setting "NetworkStatus" forces the answer).
bool isNetworkAvailable();
// The same; the share screen asks it.
bool checkNetworkAvailable();

// The redeem offer, through the shell's port.
void requestRedeem();
// The application's global purge (with its "everything" flag set), which
// the application object installs; without one only the texts are let go.
using PurgeHandler = void (*)(bool everything);
void installPurgeHandler(PurgeHandler handler);
void purgeAll();
// Plays the effect once, not looping.
void playSoundEffect(const char* file);
// Text settings are written with setStringSetting of game/settings/SettingsAPI.h.

// Moments where another platform would act; each returns its argument (or
// the value given) and does nothing else.
int onLoadingSceneStart(int value);
int onLoadingSceneEnd(int value);
int onNetworkUnavailable(int value);
int onNetworkUnavailableForShare(int value);
int gameSettingHook1(int value);
int gameSettingHook2(int value);
int gamePauseHook(int value);
int gameSceneCallbackHook(int value);
int gameSceneHook(int value);
int ratePromptHook(int value);
int offerWallEnabled();
int offerWallPointsHook(int value);
int alwaysTrue();
