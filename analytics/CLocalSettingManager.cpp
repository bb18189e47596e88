/*
 * Holds the fourteen settings as atomic integers indexed by Field, with kKeys giving each one's
 * server key, its default and whether it is a flag. Init sets the file path, resets the defaults
 * and overlays the deciphered file. apply serves the file, Apply and the refresh: it parses the
 * JSON strictly, then copies every known key under m_fieldsLock, while Document and WriteFile run
 * the other way. Refresh asks the statistics server for a new document, applies it, stamps
 * LastUpdate and saves; StartRefresh runs it on m_refreshThread and StopRefresh ends it through
 * m_stopping, which the request polls. The cellular quota keeps a window start and a byte count
 * among the fields.
 */
#include "analytics/CLocalSettingManager.h"

#include "analytics/CDictionaryDataGather.h"
#include "analytics/CFileManager.h"
#include "analytics/CHttpRequest.h"
#include "analytics/CipherRoutines.h"
#include "analytics/CorvaneClock.h"
#include "analytics/JsonParse.h"
#include "analytics/ServerSettings.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/Report.h"

#include <climits>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// One row per setting: the server's key, the value setDefaults gives, and whether apply turns the
// read value into 0 or 1.
struct Key {
    const char* name;
    int defaultValue;
    bool flag; // any non-zero value reads as 1
};

// In the order of CLocalSettingManager's fields; the names are the server's.
constexpr Key kKeys[] = {
    { "FirstTimeNotice", 0, true },
    { "LogFileSize", 30720, false },
    { "UploadStartTime", 0, false },
    { "UploadEndTime", 0, false },
    { "LastUpdate", 0, false },
    { "UpdateGap", 14400, false },
    { "ForceUp", 10800, false },
    { "Uppload3G", 1, true },
    { "EnableLogUploading", 1, true },
    { "EnableUserLog", 1, true },
    { "AGDLogFileSize", 30720, false },
    { "AGDForceUp", 3600, false },
    { "LastUpload", 0, false },
    { "UploadCount", 0, false },
};

// Base64 text to its bytes, ending at the first zero byte.
std::string decodeBase64Text(const std::string& text)
{
    // The first call, with no output, is used as the decoded length; one extra zeroed byte keeps
    // the buffer terminated.
    std::vector<std::uint8_t> bytes(Base64Decode(text.c_str(), nullptr) + 1, 0);
    std::size_t length = Base64Decode(text.c_str(), bytes.data());
    // Going through c_str cuts the text at the first zero byte, so a decoded "{}" followed by zero
    // padding becomes "{}".
    return std::string(reinterpret_cast<const char*>(bytes.data()), length).c_str();
}

} // namespace

// Checks only the number of rows; their order must match the Field enum by hand, since each row is
// read at its field's index.
static_assert(std::size(kKeys) == 14);

CLocalSettingManager::CLocalSettingManager() { setDefaults(); }

CLocalSettingManager::~CLocalSettingManager() { StopRefresh(); }

void CLocalSettingManager::setDefaults()
{
    for (int field = 0; field < kFieldCount; ++field) {
        m_values[field] = kKeys[field].defaultValue;
    }
}

bool CLocalSettingManager::Init(const char* folderPath, const CorvaneIdentitySource* core)
{
    // Ends a running refresh first, since that refresh reads m_core and writes the file at
    // m_filePath.
    StopRefresh();
    std::string folder = folderPath ? folderPath : CFileManager().FolderPath();
    // A folder "data" gives "data/Corvane.crs"; an empty folder leaves the bare name, relative to
    // the working directory.
    if (!folder.empty() && folder.back() != '/') {
        folder += '/';
    }
    m_filePath = folder + kFileName;
    setDefaults();
    ReadFile(m_filePath.c_str());
    m_core = core;
    return true;
}

bool CLocalSettingManager::ReadFile(const char* path)
{
    std::vector<unsigned char> bytes;
    if (!path || !engine2d::FileIO::readWholeFile(path, "rb", bytes) || bytes.empty()) {
        return false;
    }
    // XXTEA works on 4-byte words, so a 24-byte file is deciphered while a 26-byte file is
    // reported and ignored.
    if (bytes.size() % 4 != 0) {
        engine2d::report("analytics settings file %s has a bad length (%zu bytes); its values are ignored", path,
            bytes.size());
        return false;
    }
    // One zeroed byte beyond the deciphered length ends the text as a C string for apply.
    std::vector<std::uint8_t> text(bytes.size() + 1, 0);
    XXTEADecrypt(bytes.data(), text.data(), bytes.size(), nullptr);
    return apply(reinterpret_cast<const char*>(text.data()), std::string("analytics settings file ") + path);
}

bool CLocalSettingManager::Apply(const char* json) { return apply(json, "analytics settings"); }

bool CLocalSettingManager::apply(const char* json, const std::string& source)
{
    Json::Value parsed;
    // Strict parsing refuses a bad text before any field changes, so a half-valid document never
    // applies part of its values.
    if (!json || !JsonParse::parse(json, JsonParse::Syntax::Strict, parsed, source)) {
        return false;
    }
    if (!parsed.isObject()) {
        engine2d::report("%s: not a JSON object; the settings stay", source.c_str());
        return false;
    }
    // Values are read through the dictionary with each field's current value as the default, so a
    // key the object lacks leaves its field unchanged.
    CDictionaryDataGather document;
    document.ParseFromString(json);
    // The lock makes all fourteen fields change as one step with respect to Document and the
    // cellular quota.
    std::lock_guard<std::mutex> hold(m_fieldsLock);
    for (int field = 0; field < kFieldCount; ++field) {
        int current = m_values[field];
        int read = document.GetInt(kKeys[field].name, current);
        // A flag read as 5 is stored as 1; other fields keep the integer as read.
        m_values[field] = kKeys[field].flag ? (read != 0 ? 1 : 0) : read;
    }
    return true;
}

std::string CLocalSettingManager::Document() const
{
    CDictionaryDataGather document;
    {
        // Copying under the lock gives a snapshot from a single apply; the text is built after the
        // lock is released.
        std::lock_guard<std::mutex> hold(m_fieldsLock);
        for (int field = 0; field < kFieldCount; ++field) {
            document.SetInt(kKeys[field].name, m_values[field]);
        }
    }
    std::string text;
    document.ToString(text);
    return text;
}

bool CLocalSettingManager::WriteFile(const char* path) const
{
    if (!path) {
        return false;
    }
    std::string folder = std::filesystem::path(path).parent_path().string();
    // A bare file name has no parent folder, so folder creation is skipped.
    if (!folder.empty() && !engine2d::AppFolders::makePath(folder)) {
        return false;
    }
    std::string text = Document();
    // Called without input or output, the result is used as the enciphered size.
    std::vector<std::uint8_t> enciphered(XXTEAEncrypt(nullptr, nullptr, text.size(), nullptr));
    XXTEAEncrypt(reinterpret_cast<const std::uint8_t*>(text.data()), enciphered.data(), text.size(), nullptr);
    return engine2d::FileIO::writeFileAtomically(path, enciphered.data(), enciphered.size());
}

bool CLocalSettingManager::Save() const { return WriteFile(m_filePath.c_str()); }

bool CLocalSettingManager::StartRefresh()
{
    // While a refresh is still running, this returns true without starting another.
    if (m_refreshing) {
        return true;
    }
    // A finished earlier thread must be joined before its std::thread is assigned, or the program
    // would terminate.
    if (m_refreshThread.joinable()) {
        m_refreshThread.join();
    }
    // Set before the thread starts so a second caller sees it at once; cleared again if the thread
    // cannot start.
    m_refreshing = true;
    try {
        m_refreshThread = std::thread([this] {
            Refresh();
            m_refreshing = false;
        });
    } catch (const std::system_error&) {
        m_refreshing = false;
        return false;
    }
    return true;
}

void CLocalSettingManager::StopRefresh()
{
    // m_stopping is the abort flag the refresh's request polls, so the join returns soon even
    // while a request is under way; it is cleared afterwards so later refreshes run.
    m_stopping = true;
    if (m_refreshThread.joinable()) {
        m_refreshThread.join();
    }
    m_stopping = false;
}

void CLocalSettingManager::WaitForRefresh()
{
    if (m_refreshThread.joinable()) {
        m_refreshThread.join();
    }
}

bool CLocalSettingManager::Refresh()
{
    std::time_t now = CorvaneClock::now();
    // With LastUpdate 1000, UpdateGap 14400 and now 10000, the difference 9000 is below the gap
    // and nothing is sent; without an identity source nothing is sent either.
    if (now - GetLastUpdate() < GetUpdateGap() || !m_core) {
        return false;
    }
    CorvaneIdentity identity = m_core->Identity();
    if (identity.networkType == "NONE") {
        return false;
    }
    auto encode = engine2d::HttpClient::percentEncode;
    std::string url = joinUrl(serverAddress(Server::Statistics), "index.php?m=Initialize&a=set")
        + "&appid=" + encode(identity.appId) + "&appversion=" + encode(identity.appVersion)
        + "&sdkversion=" + encode(identity.sdkVersion) + "&area=" + encode(identity.area)
        + "&network_type=" + encode(identity.networkType) + "&deviceType=" + encode(identity.deviceType);
    CHttpRequest request;
    request.SetAbortFlag(&m_stopping);
    request.SetURL(url.c_str());
    request.method = CHttpRequest::kGet;
    if (!request.Perform(CHttpRequest::kSynchronous, nullptr)) {
        // A failure caused by StopRefresh is not reported.
        if (!m_stopping) {
            engine2d::report(
                "analytics settings refresh %s; the settings stay", request.FailureReason().c_str());
        }
        return false;
    }
    Json::Value reply;
    if (!JsonParse::parse(request.response, JsonParse::Syntax::Strict, reply, "analytics settings reply")) {
        return false;
    }
    const Json::Value& data = reply.isObject() ? reply["data"] : Json::Value::nullSingleton();
    // The reply must be an object with status "ok" and a non-empty text in data; anything else
    // leaves the settings as they are.
    if (!reply.isObject() || reply["status"] != "ok" || !data.isString() || data.asString().empty()) {
        engine2d::report("analytics settings reply holds no settings; the settings stay");
        return false;
    }
    // The data text has its adjacent characters swapped before Base64 decoding turns it into the
    // settings JSON.
    std::string swapped = data.asString();
    SwapAdjacentChars(swapped.data());
    if (!apply(decodeBase64Text(swapped).c_str(), "analytics settings from the server")) {
        return false;
    }
    // Set after apply, so the time of this refresh replaces any LastUpdate the server's document
    // held before the file is written.
    m_values[kLastUpdate] = static_cast<int>(now);
    return Save();
}

bool CLocalSettingManager::IsCellularUploadAllowed()
{
    // The lock keeps the window check and the reset of LastUpload and UploadCount together.
    std::lock_guard<std::mutex> hold(m_fieldsLock);
    if (!m_values[kUpload3G]) {
        return false;
    }
    std::time_t now = CorvaneClock::now();
    // With LastUpload 1000: at now 50000 the difference 49000 is inside the 86401-second window,
    // so the answer depends on UploadCount being below 512000; at now 90000 the window restarts
    // with a count of 0.
    if (now - m_values[kLastUpload] < kCellularWindowSeconds) {
        return m_values[kUploadCount] < kCellularQuotaBytes;
    }
    m_values[kLastUpload] = static_cast<int>(now);
    m_values[kUploadCount] = 0;
    return true;
}

void CLocalSettingManager::AddUploadBytes(int bytes)
{
    // Zero and negative counts are ignored.
    if (bytes <= 0) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_fieldsLock);
    int count = m_values[kUploadCount];
    // Saturates instead of overflowing: a count of INT_MAX - 10 plus 100 stores INT_MAX.
    m_values[kUploadCount] = count > INT_MAX - bytes ? INT_MAX : count + bytes;
}
