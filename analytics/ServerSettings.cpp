#include "analytics/ServerSettings.h"

#include "engine2d/platform/AppSettings.h"

namespace {

struct ServerSetting {
    const char* name;
    const char* defaultAddress;
};

// ".invalid" never resolves, so an unconfigured build sends nothing anywhere.
constexpr ServerSetting kServers[] = {
    { "GameServer", "http://game.velorin.invalid" },
    { "GameServerAlternate", "http://game-alternate.velorin.invalid" },
    { "RewardHost", "http://reward.velorin.invalid" },
    { "StatisticsServer", "http://statistics.velorin.invalid" },
    { "AdServer", "http://ads.velorin.invalid" },
    { "SwitchingServer", "http://ads-switching.velorin.invalid/" },
    { "AccountServer", "http://account.velorin.invalid/v0/" },
    { "CrossPromotionServer", "http://moregames.velorin.invalid/" },
    { "WeiboGameHost", "http://weibo-game.velorin.invalid" },
    { "WeiboApiHost", "http://weibo-api.velorin.invalid" },
};

} // namespace

const char* serverSettingName(Server server) { return kServers[static_cast<int>(server)].name; }

std::string serverAddress(Server server)
{
    const ServerSetting& setting = kServers[static_cast<int>(server)];
    return engine2d::AppSettings::text(setting.name, setting.defaultAddress);
}

std::string joinUrl(std::string_view base, std::string_view path)
{
    while (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    while (!path.empty() && path.front() == '/') {
        path.remove_prefix(1);
    }
    return std::string(base) + "/" + std::string(path);
}
