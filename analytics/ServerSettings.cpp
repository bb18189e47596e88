/*
 * Gives each Server value a setting name and a default base address, reads the configured address
 * through AppSettings, and builds store and joined URLs from them. isOnServer runs both the
 * server's base and a candidate URL through splitUrl, which refuses any URL that could be read
 * more than one way. It then compares scheme, host, port and path prefix. kServers is indexed by
 * the enum's integer value, so its rows must stay in the enum's order.
 */
#include "analytics/ServerSettings.h"

#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/CCFileUitlAddtion.h"

#include <cctype>
#include <optional>

namespace {

// One row of kServers: the setting's name and the address used when that setting is absent.
struct ServerSetting {
    const char* name;
    const char* defaultAddress;
};

// ".invalid" never resolves, so an unconfigured build sends nothing anywhere.
// The servers that receive a password digest or the application's secret
// default to https, so those never cross the network in the clear.
constexpr ServerSetting kServers[] = {
    { "GameServer", "http://game.velorin.invalid" },
    { "RewardHost", "http://reward.velorin.invalid" },
    { "StatisticsServer", "http://statistics.velorin.invalid" },
    { "AdServer", "http://ads.velorin.invalid" },
    { "SwitchingServer", "http://ads-switching.velorin.invalid/" },
    { "AccountServer", "https://account.velorin.invalid/v0/" },
    { "CrossPromotionServer", "http://moregames.velorin.invalid/" },
    { "WeiboGameHost", "https://weibo-game.velorin.invalid" },
    { "WeiboApiHost", "https://weibo-api.velorin.invalid" },
};

// The pieces isOnServer compares: scheme and host are lowercased, and port is always filled, with
// "80" or "443" when the URL names none.
struct UrlParts {
    std::string scheme;
    std::string host;
    std::string port;
    std::string path; // always begins with "/"
};

// The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
std::string lowered(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Splits an http or https URL; nothing for a URL that a request could read
// differently from this split.
std::optional<UrlParts> splitUrl(std::string_view url)
{
    // Any space, control byte, DEL or backslash refuses the whole URL before any splitting.
    for (char c : url) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '\\') {
            return std::nullopt;
        }
    }
    std::size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        return std::nullopt;
    }
    UrlParts parts;
    parts.scheme = lowered(url.substr(0, schemeEnd));
    if (parts.scheme != "http" && parts.scheme != "https") {
        return std::nullopt;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    // The authority runs up to the first "/", "?" or "#". An "@" would put credentials before the
    // host, so such a URL is refused rather than split.
    if (authority.empty() || authority.find('@') != std::string_view::npos) {
        return std::nullopt;
    }
    std::size_t portStart = authority.rfind(':');
    if (portStart != std::string_view::npos && authority.find(']', portStart) == std::string_view::npos) {
        std::string_view port = authority.substr(portStart + 1);
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return std::nullopt;
            }
        }
        parts.port = std::string(port);
        authority = authority.substr(0, portStart);
    }
    // An authority such as ":80" leaves no host and is refused.
    if (authority.empty()) {
        return std::nullopt;
    }
    parts.host = lowered(authority);
    if (parts.port.empty()) {
        parts.port = parts.scheme == "https" ? "443" : "80";
    }
    // The query and fragment are dropped, and an empty path becomes "/".
    std::string_view path = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);
    path = path.substr(0, path.find_first_of("?#"));
    parts.path = path.empty() ? "/" : std::string(path);
    // Walks each segment between slashes. For "/a/../b" the first segment is "a" (slashes at 0 and
    // 2) and the next is ".." (slashes at 2 and 5), so the URL is refused.
    std::size_t start = 0;
    while (start < parts.path.size()) {
        std::size_t end = parts.path.find('/', start + 1);
        std::string_view segment = std::string_view(parts.path).substr(start + 1, end - start - 1);
        if (segment == "." || segment == "..") {
            return std::nullopt;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end;
    }
    return parts;
}

} // namespace

// The enum's value indexes kServers directly.
const char* serverSettingName(Server server) { return kServers[static_cast<int>(server)].name; }

std::string serverAddress(Server server)
{
    const ServerSetting& setting = kServers[static_cast<int>(server)];
    // A configured setting wins over the table's default.
    return engine2d::AppSettings::text(setting.name, setting.defaultAddress);
}

std::string storeId()
{
    // Tablet and phone editions read separate settings with separate defaults.
    return engine2d::isPad() ? engine2d::AppSettings::text("StoreIdPad", "1000000002")
                             : engine2d::AppSettings::text("StoreIdPhone", "1000000001");
}

std::string storePageUrl()
{
    // Nothing is inserted between the host setting and "app/id", so the setting must end with "/".
    return engine2d::AppSettings::text("StoreWebHost", "https://store.velorin.example/") + "app/id" + storeId()
        + "?mt=8";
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

bool isOnServer(Server server, std::string_view url)
{
    // The setting is read and both URLs are split again on each call.
    std::optional<UrlParts> base = splitUrl(serverAddress(server));
    std::optional<UrlParts> target = splitUrl(url);
    if (!base || !target) {
        return false;
    }
    if (base->scheme != target->scheme || base->host != target->host || base->port != target->port) {
        return false;
    }
    // The trailing "/" makes base path "/v0" accept "/v0/a" but not "/v0x". A target path of
    // exactly "/v0" also fails, since it is shorter than "/v0/".
    std::string inside = base->path;
    if (inside.back() != '/') {
        inside += '/';
    }
    return target->path.compare(0, inside.size(), inside) == 0;
}
