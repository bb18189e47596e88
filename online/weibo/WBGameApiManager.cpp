/*
 * Builds and sends the Weibo game platform's HTTP calls. Each public call takes the key and
 * session from the shared WBGameCenterManager. A signed call first hashes its case-insensitively
 * sorted text values and writes the result into its "signature" entry. sendForm then picks a
 * URL-encoded or a multipart body, and send starts the transfer. Started transfers stay in
 * m_transfers until a later send prunes them or the destructor cancels them, and each reply goes
 * to m_delegate as finished or failed according to the response's completed flag.
 */
#include "online/weibo/WBGameApiManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <strings.h>

#include "analytics/ServerSettings.h"
#include "engine2d/platform/Digest.h"
#include "online/weibo/WBGameCenterManager.h"

using namespace engine2d;

namespace {

// Created by sharedInstance and cleared by purgeSharedInstance, so every call uses one manager and
// one list of transfers.
WBGameApiManager* g_sharedApiManager = nullptr;

// The host is read from the server settings at each call and the path is joined to it, so nothing
// here caches an address.
std::string gameHost(const char* path) { return joinUrl(serverAddress(Server::WeiboGame), path); }
std::string apiHost(const char* path) { return joinUrl(serverAddress(Server::WeiboApi), path); }

// Dereferenced without a check: sharedInstance creates the centre on first use, so it cannot be
// null here.
WBGameCenterManager& centre() { return *WBGameCenterManager::sharedInstance(); }

// Entries are sorted by key ignoring case, and the sort is stable so equal keys keep their order.
// Entries with no value are skipped: the picture, or "signature" while still unset. For
// postAchievement the text is "achv_id=A&platform_id=3&session_key=S&source=K&timestamp=T", and
// the secret is appended before hashing.
std::string signature(const WBGameApiManager::Params& params, const char* closingKey, bool escape)
{
    std::vector<const WBGameApiManager::Params::value_type*> sorted;
    for (const auto& param : params) {
        sorted.push_back(&param);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto* a, const auto* b) { return strcasecmp(a->first.c_str(), b->first.c_str()) < 0; });
    std::string text;
    for (const auto* param : sorted) {
        if (!param->second) {
            continue;
        }
        // Values are percent-encoded in the signed text only when escape is set.
        text += param->first + "=" + (escape ? HttpClient::percentEncode(*param->second) : *param->second);
        // Only the closing key drops its "&". For each caller here it is the last key in sorted
        // order, so the text ends without a separator.
        if (param->first != closingKey) {
            text += '&';
        }
    }
    return WBGameApiManager::digest(text + centre().secret());
}

// Sets the "signature" entry of the parameters.
void sign(WBGameApiManager::Params& params, const std::string& value)
{
    // The value must be computed while the entry is still unset, so that the entry is left out of
    // its own hash.
    for (auto& [key, text] : params) {
        if (key == "signature") {
            text = value;
        }
    }
}

// Entries without a value are dropped, and keys and values are percent-encoded and joined by "&"
// in the order given. An empty Params gives an empty body.
std::string formBody(const WBGameApiManager::Params& params)
{
    std::string body;
    for (const auto& [key, value] : params) {
        if (!value) {
            continue;
        }
        if (!body.empty()) {
            body += '&';
        }
        body += HttpClient::percentEncode(key) + "=" + HttpClient::percentEncode(*value);
    }
    return body;
}

// Each text value becomes a form-data part. Each entry without a value becomes a file part named
// after its key (for example "pic.jpg") that carries the picture bytes. The caller puts boundary,
// an out parameter, into the Content-Type header.
std::string multipartBody(
    const WBGameApiManager::Params& params, const std::string& picture, std::string& boundary)
{
    // A boundary that occurs in no part.
    boundary = "velorin-weibo-boundary";
    auto occurs = [&] {
        if (picture.find(boundary) != std::string::npos) {
            return true;
        }
        return std::any_of(params.begin(), params.end(), [&](const auto& param) {
            return param.second && param.second->find(boundary) != std::string::npos;
        });
    };
    // Each clash lengthens the boundary by "-" and the first eight hex digits of its own SHA-1,
    // and the check runs again on the longer string.
    while (occurs()) {
        boundary += "-" + Digest::sha1Hex(boundary).substr(0, 8);
    }
    std::string body;
    for (const auto& [key, value] : params) {
        body += "--" + boundary + "\r\n";
        if (value) {
            body += "Content-Disposition: form-data; name=\"" + key + "\"\r\n\r\n" + *value + "\r\n";
        } else {
            body += "Content-Disposition: form-data; name=\"" + key + "\"; filename=\"" + key
                + ".jpg\"\r\nContent-Type: image/jpeg\r\n\r\n" + picture + "\r\n";
        }
    }
    body += "--" + boundary + "--\r\n";
    return body;
}

} // namespace

WBGameApiManager* WBGameApiManager::sharedInstance()
{
    if (!g_sharedApiManager) {
        g_sharedApiManager = new WBGameApiManager();
    }
    return g_sharedApiManager;
}

void WBGameApiManager::purgeSharedInstance()
{
    // Deleting runs the destructor, which cancels each stored transfer. Clearing the pointer lets
    // the next sharedInstance make a fresh manager.
    delete g_sharedApiManager;
    g_sharedApiManager = nullptr;
}

WBGameApiManager::~WBGameApiManager()
{
    for (const auto& transfer : m_transfers) {
        transfer->cancel();
    }
}

std::string WBGameApiManager::digest(const std::string& text) { return Digest::sha1Hex(text); }

// Used by postAchievement, whose last sorted key is "timestamp".
std::string WBGameApiManager::generateSig(const Params& params)
{
    return signature(params, "timestamp", false);
}

// Used by postUserScore and leaderboardsIncrement, whose last sorted key is "value".
std::string WBGameApiManager::generateSig1(const Params& params) { return signature(params, "value", false); }

// Used by uploadStatuses, whose last sorted key is "uid", and the only form that escapes values.
std::string WBGameApiManager::generateSig2(const Params& params) { return signature(params, "uid", true); }

std::string WBGameApiManager::timestamp()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // As a double, the time keeps its fraction of a millisecond, and "%f" prints it with six
    // decimals. The 64-byte buffer holds the integer digits and the decimals with room to spare.
    const double milliseconds = std::chrono::duration<double, std::milli>(since).count();
    char text[64];
    std::snprintf(text, sizeof text, "%f", milliseconds);
    return text;
}

void WBGameApiManager::send(HttpRequest request)
{
    // Finished transfers are let go as new ones start.
    m_transfers.erase(std::remove_if(m_transfers.begin(), m_transfers.end(),
                          [](const auto& transfer) { return transfer.use_count() == 1; }),
        m_transfers.end());
    // The URL is copied before the request is moved into HttpClient::start, because the moved-from
    // request cannot be read when the reply comes.
    const std::string url = request.url;
    // The callback captures this, so the destructor's cancel is what keeps replies from reaching a
    // deleted manager.
    m_transfers.push_back(HttpClient::start(std::move(request), [this, url](const HttpResponse& response) {
        WBRequest finished { url, response };
        if (!m_delegate) {
            return;
        }
        // Any response the transfer completed goes to requestFinished, whatever its HTTP status.
        if (response.completed) {
            m_delegate->requestFinished(finished);
        } else {
            m_delegate->requestFailed(finished);
        }
    }));
}

// Every form call is a POST. Only the upload passes a timeout longer than the client's default.
void WBGameApiManager::sendForm(
    const std::string& url, const Params& params, const std::string& picture, double timeout)
{
    HttpRequest request;
    request.url = url;
    request.method = "POST";
    request.timeoutSeconds = timeout;
    // An entry left without a value marks a file part. sign must therefore run before sendForm, or
    // an unset "signature" would be sent as a second picture.
    const bool withFile = std::any_of(params.begin(), params.end(), [](const auto& p) { return !p.second; });
    if (withFile) {
        std::string boundary;
        request.body = multipartBody(params, picture, boundary);
        request.headers.emplace_back("Content-Type", "multipart/form-data; boundary=" + boundary);
    } else {
        request.body = formBody(params);
        request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    }
    send(std::move(request));
}

void WBGameApiManager::sendQuery(const std::string& base, const std::string& rankId)
{
    // Escaped, so that no value can add parameters of its own.
    HttpRequest request;
    // Only the leaderboard reads go this way. The request keeps its default method and carries no
    // signature.
    request.url = base + "?session_key=" + HttpClient::percentEncode(centre().sessionKey()) + "&source="
        + HttpClient::percentEncode(centre().appkey()) + "&rank_id=" + HttpClient::percentEncode(rankId);
    send(std::move(request));
}

void WBGameApiManager::userInfo(const std::string& uid)
{
    // Unsigned calls send the key and session key as plain form fields, in the order listed here.
    sendForm(gameHost("api/1/user/show"),
        { { "source", centre().appkey() }, { "session_key", centre().sessionKey() }, { "uid", uid } });
}

void WBGameApiManager::userFriends(int page, int count, int trim)
{
    sendForm(gameHost("game/1/user/friends"),
        { { "session_key", centre().sessionKey() }, { "source", centre().appkey() },
            { "platform_id", kPlatformId }, { "page", std::to_string(page) },
            { "count", std::to_string(count) }, { "trim", std::to_string(trim) } });
}

void WBGameApiManager::userFriendIds(int page, int count)
{
    sendForm(gameHost("api/1/user/friend_ids"),
        { { "session_key", centre().sessionKey() }, { "source", centre().appkey() },
            { "page", std::to_string(page) }, { "count", std::to_string(count) } });
}

void WBGameApiManager::userAppFriends(int trim)
{
    sendForm(gameHost("api/1/user/app_friends"),
        { { "session_key", centre().sessionKey() }, { "source", centre().appkey() },
            { "trim", std::to_string(trim) } });
}

void WBGameApiManager::userAppFriendIDS()
{
    sendForm(gameHost("api/1/user/app_friend_ids"),
        { { "session_key", centre().sessionKey() }, { "source", centre().appkey() } });
}

void WBGameApiManager::userAreFriend(const std::string& uid1, const std::string& uid2)
{
    sendForm(gameHost("api/1/user/are_friends"),
        { { "session_key", centre().sessionKey() }, { "source", centre().appkey() }, { "uid1", uid1 },
            { "uid2", uid2 } });
}

void WBGameApiManager::showAchievementAPI()
{
    // Goes to the API host, while the user calls use the game host.
    sendForm(apiHost("game/1/achievements/get.json"),
        { { "detail", "true" }, { "source", centre().appkey() }, { "session_key", centre().sessionKey() } });
}

void WBGameApiManager::postAchievement(const std::string& achievementId)
{
    // signature starts unset so that generateSig skips it. The timestamp is taken once and is both
    // signed and sent.
    Params params { { "session_key", centre().sessionKey() }, { "source", centre().appkey() },
        { "signature", std::nullopt }, { "timestamp", timestamp() }, { "platform_id", kPlatformId },
        { "achv_id", achievementId } };
    sign(params, generateSig(params));
    sendForm(apiHost("game/1/achievements/set.json"), params);
}

void WBGameApiManager::postUserScore(int rankId, int value)
{
    // Uses the same scheme as postAchievement but closes on "value". The numbers travel as decimal
    // text, so rankId 7 is sent as "7".
    Params params { { "source", centre().appkey() }, { "session_key", centre().sessionKey() },
        { "rank_id", std::to_string(rankId) }, { "value", std::to_string(value) },
        { "signature", std::nullopt }, { "timestamp", timestamp() }, { "platform_id", kPlatformId } };
    sign(params, generateSig1(params));
    sendForm(apiHost("game/1/leaderboards/set.json"), params);
}

void WBGameApiManager::leaderboardsGetFriends(const std::string& rankId)
{
    sendQuery(apiHost("game/1/leaderboards/get_friends.json"), rankId);
}

void WBGameApiManager::leaderboardsGetTotal(const std::string& rankId)
{
    sendQuery(apiHost("game/1/leaderboards/get_total.json"), rankId);
}

void WBGameApiManager::leaderboardsIncrement(const std::string& rankId, const std::string& value)
{
    // Unlike postUserScore, the rank and the value arrive as text and are signed exactly as given.
    Params params { { "source", centre().appkey() }, { "session_key", centre().sessionKey() },
        { "rank_id", rankId }, { "value", value }, { "signature", std::nullopt },
        { "timestamp", timestamp() }, { "platform_id", kPlatformId } };
    sign(params, generateSig1(params));
    sendForm(apiHost("game/1/leaderboards/increment.json"), params);
}

void WBGameApiManager::uploadStatuses(
    const std::string& status, const std::string& jpeg, const std::string& secret)
{
    // pic must stay at index 4, because the erase below removes by position. Its missing value is
    // what makes sendForm build a multipart body with the JPEG.
    Params params { { "platform_id", kPlatformId }, { "source", centre().appkey() },
        { "session_key", centre().sessionKey() }, { "status", status }, { "pic", std::nullopt },
        { "uid", centre().currentUserId() }, { "secret", secret }, { "timestamp", timestamp() },
        { "signature", std::nullopt } };
    // Once pic is removed, no value is left unset after signing, so the status goes as a
    // URL-encoded form.
    if (jpeg.empty()) {
        // No picture: the status goes alone.
        params.erase(params.begin() + 4);
    }
    sign(params, generateSig2(params));
    // The upload uses kUploadTimeoutSeconds (100 s) instead of the default timeout.
    sendForm(gameHost(kUploadPath), params, jpeg, kUploadTimeoutSeconds);
}
