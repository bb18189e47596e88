/*
 * Keeps the chest tables, held as JSON text, current. loadAndUpdate parses the enciphered cache,
 * or the built-in defaults when the cache is missing or unreadable, then asks the game server for
 * the latest version. onLoaded compares the server's version with the version inside the text in
 * use. When the server's version is higher, download fetches the new text but only stores it in
 * the cache, so it takes effect at the next launch. The one shared request owns the loader and the
 * download and drops each once its callback has run; reset cancels both and starts over with empty
 * tables.
 */
#include "online/DRDataRequest.h"

#include "analytics/CGameDataManager.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Report.h"
#include "game/fish/FishNetCollideHandler.h"
#include "game/ports/ShellPort.h"
#include "online/ServerDocument.h"

#include <json/reader.h>
#include <json/value.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

std::optional<Json::Value> parseObject(const std::string& text)
{
    Json::CharReaderBuilder builder;
    // Caps nesting at 16 levels; deeper input makes the reader throw, which the catch below turns
    // into no result, the same as for text that is not a JSON object.
    builder["stackLimit"] = 16;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &root, nullptr) || !root.isObject()) {
            return std::nullopt;
        }
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return root;
}

// A version: a whole number, or its text of at most nine digits.
std::optional<int> readVersion(const Json::Value& value)
{
    if (value.isInt()) {
        return value.asInt();
    }
    if (!value.isString()) {
        return std::nullopt;
    }
    const std::string digits = value.asString();
    // Nine digits at most keep atoi within int, so "999999999" is the largest accepted; "", "1.5"
    // and "-3" give no version.
    if (digits.empty() || digits.size() > 9
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::atoi(digits.c_str());
}

// The "version" of a chest text; the fallback when it gives none.
int chestTextVersion(const std::string& text, int fallback)
{
    std::optional<Json::Value> root = parseObject(text);
    if (!root || !root->isMember("version")) {
        return fallback;
    }
    // A version that is present but unreadable also falls back: {"version": "v2"} with fallback 0
    // gives 0.
    return readVersion((*root)["version"]).value_or(fallback);
}

} // namespace

DRDataRequest::DRDataRequest()
    : m_chest(std::make_unique<DRChest>())
{
}

DRDataRequest::~DRDataRequest() = default;

DRDataRequest& DRDataRequest::sharedRequest()
{
    // Never destroyed: a request still under way at exit must not outlive
    // the loaders' table, which static destruction may take first.
    static DRDataRequest* request = new DRDataRequest();
    return *request;
}

std::string DRDataRequest::cachePath() { return getLibraryPath() + "/Caches/" + kCacheFile; }

void DRDataRequest::loadAndUpdate()
{
    std::string text = readLocalData();
    if (text.empty()) {
        // With no usable cache, the defaults are parsed, given version -1 when they name none so
        // that any server version replaces them, and written as the new cache.
        text = DRChest::readDefaultChestData();
        m_chestData = text;
        m_localVersion = chestTextVersion(text, -1);
        m_chest->parseChestData(text);
        saveLocalData(text);
    } else {
        // readLocalData has already set m_chestData and m_localVersion from this text.
        m_chest->parseChestData(text);
    }
    // Runs in both branches, after m_chestData is set, since onLoaded compares the server's
    // version against it.
    request();
}

std::string DRDataRequest::readLocalData()
{
    CGameDataManager files;
    std::string stored;
    if (!files.ReadFile(cachePath().c_str(), stored)) {
        return {};
    }
    std::string text;
    // An empty result counts as a failed decipher, so an empty cache falls back to the defaults.
    if (!files.Crypt(stored.c_str(), text, CGameDataManager::kDecipher, nullptr) || text.empty()) {
        engine2d::report("chest data: the cache file %s cannot be deciphered; the default tables replace it",
            cachePath().c_str());
        return {};
    }
    m_localVersion = chestTextVersion(text, 0);
    m_chestData = text;
    return text;
}

void DRDataRequest::saveLocalData(const std::string& text)
{
    CGameDataManager files;
    std::string stored;
    // Empty text is never written, so the cache is never replaced by nothing.
    if (text.empty() || !files.Crypt(text.c_str(), stored, CGameDataManager::kEncipher, nullptr)) {
        return;
    }
    if (!files.WriteFile(cachePath().c_str(), stored.c_str())) {
        engine2d::report("chest data: the cache file %s cannot be written", cachePath().c_str());
    }
}

void DRDataRequest::request()
{
    using engine2d::HttpClient;
    // The install id stands for both device identifiers the server asks for:
    // no hardware address leaves the machine.
    const std::string id = HttpClient::percentEncode(engine2d::InstallId::get());
    const std::string url = joinUrl(serverAddress(Server::Game), kPath) + id + "&mac=" + id
        + "&appVersion=" + HttpClient::percentEncode(ShellPort::shared().getBundleVersionString());
    m_loader = std::make_unique<JSONLoaderCPP>();
    // The assembled address is encoded once more as a whole by escapeURL before the loader gets
    // it; this object is the loader's delegate.
    m_loader->initWithURL(escapeURL(url).c_str(), this);
    m_loader->start();
}

std::string DRDataRequest::escapeURL(const std::string& text) { return FishNetCollideHandler::urlEncode(text); }

void DRDataRequest::onLoaded(const char* json)
{
    // The text may belong to the loader, which the delegate may destroy
    // in its callback.
    std::optional<Json::Value> reply = parseObject(json ? json : "");
    m_loader.reset();
    if (!reply || (*reply)["status"] != "ok") {
        engine2d::report("chest data: the server's reply is not a success; the tables are kept");
        return;
    }
    const Json::Value& info = (*reply)["info"];
    std::optional<int> serverVersion = info.isObject() ? readVersion(info["version"]) : std::nullopt;
    if (!serverVersion || !info["url"].isString()) {
        engine2d::report("chest data: the server's reply has no version number or address; the tables are kept");
        return;
    }
    m_downloadURL = info["url"].asString();
    // Example: cached text at version 3 with server version 4 downloads, and server version 3 does
    // nothing; text without a version counts as -1, so any server version from 0 up downloads.
    if (chestTextVersion(m_chestData, -1) < *serverVersion) {
        download(m_downloadURL, *serverVersion);
    }
}

void DRDataRequest::onFailed(const char* /*error*/) { m_loader.reset(); }

void DRDataRequest::download(const std::string& url, int serverVersion)
{
    // The callback captures this, which sharedRequest keeps alive for the whole process; a null
    // text means the download failed and the cache stays.
    m_download = downloadServerDocument("chest data", url, [this, url, serverVersion](const std::string* text) {
        m_download.reset();
        if (!text) {
            return;
        }
        if (!parseObject(*text)) {
            engine2d::report("chest data: the download from %s is not chest data; the cache is kept", url.c_str());
            return;
        }
        // The tables in use stay for this run; the next launch reads these.
        m_localVersion = serverVersion;
        saveLocalData(*text);
    });
}

void DRDataRequest::reset()
{
    m_loader.reset();
    if (m_download) {
        // The download is cancelled before it is dropped, so its callback does not run against the
        // reset state.
        m_download->cancel();
        m_download.reset();
    }
    m_chest = std::make_unique<DRChest>();
    // With m_chestData cleared, the next reply's version is compared against -1, so any server
    // version is downloaded.
    m_localVersion = -1;
    m_chestData.clear();
    m_downloadURL.clear();
}
