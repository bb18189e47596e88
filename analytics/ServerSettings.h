// The base addresses of the maker's servers. Each is a setting (see
// engine2d/platform/AppSettings.h) named below, so a site or a test can
// point it elsewhere; the defaults name no reachable host, so without
// configuration every online request fails quickly the way a failed request
// fails. Addresses may use http or https.
#pragma once

#include <string>
#include <string_view>

enum class Server {
    Game, // "GameServer"
    RewardHost, // "RewardHost"
    Statistics, // "StatisticsServer"
    Ad, // "AdServer"
    Switching, // "SwitchingServer"
    Account, // "AccountServer"
    CrossPromotion, // "CrossPromotionServer"
    WeiboGame, // "WeiboGameHost"
    WeiboApi, // "WeiboApiHost"
};

// Paths after a base address that more than one caller, or a caller and
// its test fixture, share.
namespace ServerPath {
// On the game server.
constexpr const char* kTokenReport = "stat/tocken.php";
constexpr const char* kGameConfig = "zqvm/index.php?Zelt1config/getConfig/";
// The goods shop's business module: the module name follows.
constexpr const char* kBusiness = "business/index.php?module=";
// On the reward host.
constexpr const char* kRewardApply = "torvik/udid_apply.php";
constexpr const char* kRegistrationFailure = "torvik/device_tokenid.php";
} // namespace ServerPath

const char* serverSettingName(Server server);

// The edition's id in the application store (settings "StoreIdPad" and
// "StoreIdPhone": a tablet and a phone edition each have their own) and its
// page there (under the setting "StoreWebHost").
std::string storeId();
std::string storePageUrl();
std::string serverAddress(Server server);

// base + "/" + path with exactly one "/" between them.
std::string joinUrl(std::string_view base, std::string_view path);

// True when the URL names a place on the server: the same scheme, host and
// port as its base address, and a path inside the base address's path. A
// URL with credentials, white space, control characters, backslashes or
// "." / ".." path segments is never on it. For addresses taken from replies.
bool isOnServer(Server server, std::string_view url);
