/*
 * Builds the game server's info-list URL from this install's device, application version, store id
 * and preferred language, each value percent-encoded after a fixed path.
 */
#include "sdk/news/InfoListAddress.h"

#include "sdk/common/TMDeviceParameters.h"
#include "sdk/common/UIDeviceExtend.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Locale.h"

namespace {

constexpr const char* kPath = "api/index.php?m=info";

} // namespace

InfoListQuery currentInfoListQuery()
{
    const UIDeviceExtend& device = UIDeviceExtend::currentDevice();
    InfoListQuery query;
    // A model X, system Y and version 1 give "X-Y_1".
    query.device = device.model() + "-" + device.systemName() + "_" + device.systemVersion();
    query.version = tmBundleShortVersion();
    query.appid = storeId();
    query.languages = engine2d::Locale::preferredLanguages();
    return query;
}

std::string infoListAddress(const std::string& base, const InfoListQuery& query)
{
    using engine2d::HttpClient;
    // Only the most preferred language is sent; an empty list and an empty first entry both fall
    // back to "en".
    const std::string lang
        = query.languages.empty() || query.languages.front().empty() ? std::string("en") : query.languages.front();
    return joinUrl(base, kPath) + "&device=" + HttpClient::percentEncode(query.device)
        + "&version=" + HttpClient::percentEncode(query.version) + "&appid=" + HttpClient::percentEncode(query.appid)
        + "&lang=" + HttpClient::percentEncode(lang);
}

std::string infoListAddress() { return infoListAddress(serverAddress(Server::Game), currentInfoListQuery()); }
