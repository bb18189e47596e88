/*
 * Asks the game server whether it holds a configuration for this version and edition, downloads
 * the document that an "ok" reply names, keeps it enciphered in the cache file and applies it
 * through ADController. GameConfigRequest is a singleton that is never destroyed and owns at most
 * one loader and one download at a time. request() cancels both before it starts. m_enabled stays
 * false from an accepted reply until fallBack(), so a reply that arrives meanwhile is ignored.
 * Every path after an accepted reply ends in fallBack(), which applies whatever the cache file
 * holds, or else the defaults, and enables the request again.
 */
#include "online/GameConfigRequest.h"

#include "analytics/CDictionaryDataGather.h"
#include "analytics/CGameDataManager.h"
#include "analytics/JsonParse.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "online/FlurryRewardManager.h"
#include "online/ServerDocument.h"

#include <json/value.h>

#include <cmath>
#include <limits>

namespace {

// A number read as the server's platform reads it: a double narrowed to
// single precision, then truncated to an integer; a missing member, a
// member of another kind or a value out of range gives the default.
int configInt(const CDictionaryDataGather& document, const char* name, int defaultValue)
{
    // JSON has no NaN, so a NaN here can only come from the default, meaning the member was absent
    // or not a number.
    const double value = document.GetDouble(name, std::numeric_limits<double>::quiet_NaN());
    if (std::isnan(value)) {
        return defaultValue;
    }
    const float narrowed = static_cast<float>(value);
    // The bounds are exact floats, and the negated test also rejects NaN. Example: 2147483647.0
    // narrows to 2147483648.0f, fails the upper bound and gives the default; 3.9 narrows to 3.9f
    // and truncates to 3.
    if (!(narrowed > -2147483648.0f && narrowed < 2147483648.0f)) {
        return defaultValue;
    }
    return static_cast<int>(narrowed);
}

std::string configText(const CDictionaryDataGather& document, const char* name, const char* defaultValue)
{
    const char* text = document.GetString(name);
    return text ? text : defaultValue;
}

// The document must be one JSON object to be kept; false, with one line,
// when it is not.
bool isJsonObject(const std::string& text)
{
    Json::Value value;
    if (!JsonParse::parse(text, JsonParse::Syntax::Strict, value, "the downloaded game configuration")) {
        return false;
    }
    if (!value.isObject()) {
        engine2d::report("game configuration: the downloaded document is not a JSON object; it is not kept");
        return false;
    }
    return true;
}

} // namespace

GameConfigRequest& GameConfigRequest::sharedRequest()
{
    // Never destroyed: a loader still held at exit must not outlive the
    // loaders' table, which static destruction may take first.
    static GameConfigRequest* request = new GameConfigRequest();
    return *request;
}

std::string GameConfigRequest::configUrl()
{
    using engine2d::HttpClient;
    // Only the version is percent-encoded; the edition name is chosen by isPad and appended as it
    // stands.
    return joinUrl(serverAddress(Server::Game), ServerPath::kGameConfig) + "version="
        + HttpClient::percentEncode(ShellPort::shared().getBundleVersionString())
        + "&appname=" + (engine2d::isPad() ? "VelorinHD" : "Velorin");
}

std::string GameConfigRequest::cacheFilePath() { return getLibraryPath() + "/Caches/" + kCacheFileName; }

void GameConfigRequest::cancel()
{
    // Dropping the loader cancels it.
    m_loader.reset();
    if (m_download) {
        m_download->cancel();
        m_download.reset();
    }
    // Reset so that the next request's reply is accepted even when the cancelled one had already
    // been accepted and was downloading.
    m_enabled = true;
}

void GameConfigRequest::request()
{
    // Cancelling first means only the latest request can still deliver a reply or a downloaded
    // document.
    cancel();
    m_loader = std::make_unique<JSONLoaderCPP>();
    m_loader->initWithURL(configUrl().c_str(), this);
    m_loader->start();
}

void GameConfigRequest::onLoaded(const char* json)
{
    // A reply is taken only while enabled. Clearing the flag here turns any further reply into a
    // no-op until fallBack() sets it again.
    if (!m_enabled) {
        return;
    }
    m_enabled = false;
    CDictionaryDataGather reply;
    reply.ParseFromString(json);
    const char* status = reply.GetString("status");
    // A missing status, or any status other than exactly "ok", applies the kept configuration and
    // leaves the cache file untouched.
    if (!status || std::string(status) != "ok") {
        engine2d::report("game configuration: the server answered %s; the kept configuration applies",
            status ? "other than ok" : "without a status");
        fallBack();
        return;
    }
    std::unique_ptr<CDictionaryDataGather> info = reply.GetDictionary("info");
    const char* url = info ? info->GetString("url") : nullptr;
    if (!url || !*url) {
        engine2d::report("game configuration: the reply names no document; the kept configuration applies");
        fallBack();
        return;
    }
    m_url = url;
    // The callback captures this, which stays valid because the shared request is never destroyed.
    // m_download keeps the transfer so that cancel() can stop it.
    m_download = downloadServerDocument(
        "game configuration", m_url, [this](const std::string* document) { documentDownloaded(document); });
    // A null transfer means no download was started, so the kept configuration is applied at once
    // and the flag restored.
    if (!m_download) {
        fallBack();
    }
}

void GameConfigRequest::onFailed(const char* /*error*/)
{
    // The loader has reported why.
    fallBack();
}

void GameConfigRequest::documentDownloaded(const std::string* document)
{
    m_download.reset();
    // A null document (the download failed) or one that is not a JSON object leaves the cache file
    // as it was.
    if (document && isJsonObject(*document)) {
        saveConfigFile(*document);
    }
    // This runs on success too: fallBack() reloads the cache file just written, which is how a new
    // document reaches the settings.
    fallBack();
}

void GameConfigRequest::fallBack()
{
    ADController::sharedController().loadGameConfig();
    m_enabled = true;
}

bool GameConfigRequest::saveConfigFile(const std::string& document)
{
    std::string enciphered;
    CGameDataManager files;
    // Writing happens only after enciphering succeeds, so a failed cipher never overwrites the old
    // file.
    if (!files.Crypt(document.c_str(), enciphered, CGameDataManager::kEncipher, nullptr)
        || !files.WriteFile(cacheFilePath().c_str(), enciphered.c_str())) {
        engine2d::report("game configuration: cannot keep the document in %s", cacheFilePath().c_str());
        return false;
    }
    return true;
}

void requestGameConfig() { GameConfigRequest::sharedRequest().request(); }

ADController& ADController::sharedController()
{
    static ADController controller;
    return controller;
}

void ADController::loadGameConfig()
{
    std::string document;
    if (readConfigCache(document)) {
        applyConfig(document);
    } else {
        applyDefaultConfig();
    }
}

bool ADController::readConfigCache(std::string& document)
{
    const std::string path = GameConfigRequest::cacheFilePath();
    CGameDataManager files;
    std::string enciphered;
    // A read failure returns false without a log line; only a failure to decipher is reported.
    if (!files.ReadFile(path.c_str(), enciphered)) {
        return false;
    }
    if (!files.Crypt(enciphered.c_str(), document, CGameDataManager::kDecipher, nullptr)) {
        engine2d::report("game configuration: the cache %s cannot be deciphered; the defaults apply", path.c_str());
        return false;
    }
    return true;
}

void ADController::applyConfig(const std::string& document)
{
    CDictionaryDataGather values;
    values.ParseFromString(document.c_str());
    // Computed before any setting changes; it is the sign applied when the document carries none.
    const std::string defaultSign = FlurryRewardManager::awardSignature();
    GameSetting* settings = GameSetting::sharedGameSetting();
    settings->setFreeCoinsAdType(configInt(values, "freeCoinsAdType", 0));
    settings->setLotterStatus(configInt(values, "lotterStatus", 0));
    settings->setUpdateDelay(configInt(values, "updateDelay", 60));
    settings->setCircleAwardAmount(configText(values, "flurryCircleAwardAmount", "200"));
    settings->setClipsAwardAmount(configText(values, "flurryClicpsAwardAmount", "30"));
    settings->setSign(configText(values, "sign", defaultSign.c_str()));
    settings->setEnableMessageCenter(configInt(values, "enableMessageCenter", 0));
    settings->setOnLineVersion(configText(values, "onLineVersion", "1.7.0"));
    settings->setAnalyticsBackgroundLifetime(configInt(values, "flurrySessionLifetimeInBackground", 60));
    settings->setElectricBusinessEnable(configInt(values, "electricBusinessEnable", 0));
    settings->setEnableUserCenter(values.GetInt("enableUserCenter", 0) != 0);
    settings->setQnaRedeemDisplayedCountrie(configText(values, "qnaRedeemDisplayedCountrie", ""));
}

// Passing an empty object through applyConfig makes every key miss, so the defaults are exactly
// those applyConfig itself uses.
void ADController::applyDefaultConfig() { applyConfig("{}"); }
