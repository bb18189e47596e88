/*
 * Reports the push token to the game server at most once per local calendar day. send cleans the
 * platform's token description and hands it to analytics on every call. Only when isDue finds no
 * report stamped on today's date does it build a signed, percent-encoded query with reportUrl,
 * start the request without reading the reply and stamp the day in the settings.
 */
#include "shell/DeviceTokenReport.h"

#include "analytics/CorvaneDataManager.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/platform/SystemInfo.h"
#include "game/settings/SettingsAPI.h"
#include "services/FRSign.h"
#include "shell/AppController.h"

#include <utility>
#include <vector>

namespace DeviceTokenReport {

namespace {

    bool sameLocalDay(std::time_t a, std::time_t b)
    {
        struct tm dayA;
        struct tm dayB;
        // If either time can't be converted, the days count as different, so the report counts as
        // due.
        if (!localtime_r(&a, &dayA) || !localtime_r(&b, &dayB)) {
            return false;
        }
        return dayA.tm_year == dayB.tm_year && dayA.tm_mon == dayB.tm_mon && dayA.tm_mday == dayB.tm_mday;
    }

} // namespace

std::string cleanToken(const std::string& description)
{
    // Drops the first and last character and then every blank; a description shorter than two
    // characters yields an empty token.
    std::string token = description.size() >= 2 ? description.substr(1, description.size() - 2) : "";
    std::erase(token, ' ');
    return token;
}

bool isDue(std::time_t now)
{
    // The day is kept as whole seconds since 1970, read as the game reads
    // its other stamps; none, or anything else, is a day long past.
    return !sameLocalDay(static_cast<std::time_t>(getIntegerSetting(kDateKey, 0)), now);
}

std::string reportUrl(const std::string& token, std::time_t now)
{
    const std::string udid = engine2d::InstallId::get();
    const std::string timestamp = std::to_string(static_cast<long long>(now));
    const bool pad = engine2d::isPad();
    const std::string mac = engine2d::SystemInfo::hardwareAddress();
    const std::vector<std::pair<const char*, std::string>> values = {
        { "appid", storeId() },
        { "tockenid", token },
        { "device", pad ? "ipad" : "iphone" },
        { "country", engine2d::Locale::countryCode() },
        { "udid", udid },
        { "timestamp", timestamp },
        { "version", AppController::AppVersion() },
        { "sign", std::to_string(FRSign::sign(udid + "," + token + "," + timestamp)) },
        { "macaddress", mac.empty() ? "NULL" : mac },
    };
    std::string url = joinUrl(serverAddress(Server::Game), ServerPath::kTokenReport);
    // The separator is added only if the server path doesn't already end in one. The first pair
    // then takes no '&', giving "...?appid=...&tockenid=...&device=...".
    if (url.back() != '?') {
        url += '?';
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        url += (i == 0 ? "" : "&") + std::string(values[i].first) + "="
            + engine2d::HttpClient::percentEncode(values[i].second);
    }
    return url;
}

void send(const std::string& tokenDescription, std::time_t now)
{
    const std::string token = cleanToken(tokenDescription);
    // Analytics get the token on every call, before the once-a-day check.
    analyticsSetDeviceToken(token);
    if (!isDue(now)) {
        return;
    }
    setStringSetting(kTokenKey, token);
    engine2d::HttpRequest request;
    request.url = reportUrl(token, now);
    // The reply is not read: the report credits nothing.
    engine2d::HttpClient::start(std::move(request), [](const engine2d::HttpResponse&) { });
    // The day is stamped once the request is started, not on its reply, so a send that fails still
    // counts for today.
    setIntegerSetting(kDateKey, static_cast<int>(now));
    synchronizeSettings();
}

} // namespace DeviceTokenReport
