/*
 * Sends the library's finished log files and its first notice to the statistics server. upload
 * applies the network and cellular rules, reads the file and deletes one too short to hold a
 * record. It then Base64-encodes the bytes and posts the form that logBody builds, while
 * SendDeviceFacts puts every device fact into one GET URL. Post and Get both pass the abort flag
 * to their request and go through perform, which alone decides success from the reply. Link and
 * SetAbortFlag come first: without a core nothing is sent.
 */
#include "analytics/CLogUploader.h"

#include "analytics/CHttpRequest.h"
#include "analytics/CLocalSettingManager.h"
#include "analytics/CipherRoutines.h"
#include "analytics/CorvaneClock.h"
#include "analytics/JsonParse.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Report.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string encoded(const std::string& value) { return engine2d::HttpClient::percentEncode(value); }

// kGatherPath already carries a query, which is why SendDeviceFacts appends its values with "&".
std::string statisticsUrl(const char* path) { return joinUrl(serverAddress(Server::Statistics), path); }

} // namespace

void CLogUploader::Link(const CorvaneIdentitySource* core, CLocalSettingManager* settings)
{
    // Both pointers are only stored, not owned; either may be null, and a later call replaces
    // them.
    m_core = core;
    m_settings = settings;
}

bool CLogUploader::UploadLog(const char* path) { return upload(path, LogKind::User); }

bool CLogUploader::UploadMassLog(const char* path) { return upload(path, LogKind::Mass); }

bool CLogUploader::UploadSessionLog(const char* path) { return upload(path, LogKind::Session); }

void CLogUploader::FormatTime(std::time_t time, std::string& out)
{
    std::tm local {};
    // localtime_r counts the year from 1900 and the month from 0, hence the +1900 and +1 below.
    // "%20" goes in as an argument so snprintf copies it rather than reading it as a conversion.
    localtime_r(&time, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d%s%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
        local.tm_mday, "%20", local.tm_hour, local.tm_min, local.tm_sec);
    out = text;
}

bool CLogUploader::upload(const char* path, LogKind kind)
{
    if (!path || !m_core) {
        return false;
    }
    CorvaneIdentity identity = m_core->Identity();
    // A file refused for the network returns false and stays on disk for the next pass.
    if (identity.networkType == "NONE") {
        return false;
    }
    bool cellular = identity.networkType == "3G";
    // Session logs go over "3G" regardless; user and mass logs need settings that allow cellular
    // upload, so with null settings they wait.
    if (cellular && kind != LogKind::Session && !(m_settings && m_settings->IsCellularUploadAllowed())) {
        return false;
    }
    std::vector<unsigned char> bytes;
    if (!engine2d::FileIO::readWholeFile(path, "rb", bytes)) {
        engine2d::report("analytics log file %s cannot be read; it is kept for the next upload", path);
        return false;
    }
    // A file shorter than kMinLogFileBytes is removed here and still reported as not sent.
    if (bytes.size() < static_cast<std::size_t>(kMinLogFileBytes)) {
        std::remove(path);
        return false;
    }
    // The encoded part ends at the first zero byte; a file without one is encoded whole.
    std::size_t length = std::find(bytes.begin(), bytes.end(), 0) - bytes.begin();
    // The first call, with null pointers, only sizes: (length + 2) / 3 * 4, so 10 bytes give 16
    // characters. The second call writes, and its count trims the string.
    std::string data(Base64Encode(nullptr, nullptr, length), '\0');
    data.resize(Base64Encode(bytes.data(), data.data(), length));
    bool sent = Post(statisticsUrl(kind == LogKind::Session ? kSessionPath : kLogPath), logBody(identity, kind, data));
    // The quota is charged only after the server took the file, with the Base64 length capped at
    // INT32_MAX: mass logs on any network, user logs only on cellular, session logs never.
    if (sent && m_settings && (kind == LogKind::Mass || (kind == LogKind::User && cellular))) {
        m_settings->AddUploadBytes(static_cast<int>(std::min<std::size_t>(data.size(), INT32_MAX)));
    }
    return sent;
}

std::string CLogUploader::logBody(const CorvaneIdentity& identity, LogKind kind, const std::string& data) const
{
    std::string timestamp;
    FormatTime(CorvaneClock::now(), timestamp);
    const char* start = kind == LogKind::Session ? "m=D&a=session&udid="
        : kind == LogKind::Mass                  ? "m=D&a=liberty&mass=1&udid="
                                                 : "m=D&a=liberty&udid=";
    // The timestamp goes in as FormatTime wrote it, with its blank already encoded; every other
    // value is percent-encoded here.
    return start + encoded(identity.udid) + "&mac=" + encoded(identity.mac) + "&appid=" + encoded(identity.appId)
        + "&appversion=" + encoded(identity.appVersion) + "&sdkversion=" + encoded(identity.sdkVersion)
        + "&timestamp=" + timestamp + "&data=" + encoded(data);
}

bool CLogUploader::SendDeviceFacts()
{
    if (!m_core) {
        return false;
    }
    CorvaneIdentity identity = m_core->Identity();
    if (identity.networkType == "NONE") {
        return false;
    }
    std::string timestamp;
    FormatTime(CorvaneClock::now(), timestamp);
    std::string url = statisticsUrl(kGatherPath) + "&udid=" + encoded(identity.udid) + "&mac=" + encoded(identity.mac)
        + "&appid=" + encoded(identity.appId) + "&appversion=" + encoded(identity.appVersion)
        + "&sdkversion=" + encoded(identity.sdkVersion) + "&timestamp=" + timestamp + "&area=" + encoded(identity.area)
        + "&language=" + encoded(identity.language) + "&network_type=" + encoded(identity.networkType)
        + "&deviceToken=" + encoded(identity.deviceToken) + "&osversion=" + encoded(identity.osVersion)
        + "&deviceType=" + encoded(identity.deviceType) + "&jailbreak=" + encoded(identity.jailbreak);
    return Get(url);
}

bool CLogUploader::Post(const std::string& url, const std::string& body) const
{
    CHttpRequest request;
    // Setting the shared flag ends this request early, even while it waits on the server.
    request.SetAbortFlag(m_abort);
    request.SetURL(url.c_str());
    request.SetPostData(body.c_str());
    request.method = CHttpRequest::kPost;
    return perform(request);
}

bool CLogUploader::Get(const std::string& url) const
{
    CHttpRequest request;
    request.SetAbortFlag(m_abort);
    request.SetURL(url.c_str());
    request.method = CHttpRequest::kGet;
    return perform(request);
}

bool CLogUploader::perform(CHttpRequest& request) const
{
    // Perform blocks the calling thread until a reply or a failure. A failure while the abort flag
    // is set goes unreported, since the abort caused it.
    if (!request.Perform(CHttpRequest::kSynchronous, nullptr)) {
        if (!(m_abort && *m_abort)) {
            engine2d::report("statistics server request %s", request.FailureReason().c_str());
        }
        return false;
    }
    Json::Value reply;
    if (!JsonParse::parse(request.response, JsonParse::Syntax::Strict, reply, "statistics server reply")) {
        return false;
    }
    // A reply that is not an object, or whose "status" is missing or not a string, gives an empty
    // text and fails; "OK" passes after lowering.
    const Json::Value& status = reply.isObject() ? reply["status"] : Json::Value::nullSingleton();
    std::string text = status.isString() ? status.asString() : std::string();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text != "ok") {
        engine2d::report("statistics server reply has no \"ok\" status");
        return false;
    }
    return true;
}
