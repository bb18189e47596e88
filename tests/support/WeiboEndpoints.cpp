/*
 * Serves the Weibo platform's paths on the test server. Plain paths always answer {"result":true}.
 * Signed paths answer it only when the call's "signature" form field equals a hash recomputed from
 * that path's listed form fields and the app secret. browse() parses a login URL and builds the
 * redirect a browser would reach, and calls() filters the recorded requests by host prefix. The
 * signed-path handlers capture this object, so it must outlive any request to those paths.
 */
#include "tests/support/WeiboEndpoints.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <strings.h>

#include <algorithm>

namespace velorin_test {

namespace {

    // The form fields a path signs, and whether their values are percent-escaped before hashing.
    struct SignedPath {
        const char* path;
        std::vector<const char*> fields;
        bool escape;
    };

    // A function-local static, so the table is built once on first use and both the constructor
    // and isSigned read the same entries.
    const std::vector<SignedPath>& signedPaths()
    {
        static const std::vector<SignedPath> paths = {
            { WeiboEndpoints::kAchievementSetPath,
                { "achv_id", "platform_id", "session_key", "source", "timestamp" }, false },
            { "/weibo-api/game/1/leaderboards/set.json",
                { "platform_id", "rank_id", "session_key", "source", "timestamp", "value" }, false },
            { "/weibo-api/game/1/leaderboards/increment.json",
                { "platform_id", "rank_id", "session_key", "source", "timestamp", "value" }, false },
            { WeiboEndpoints::kUploadPath,
                { "platform_id", "secret", "session_key", "source", "status", "timestamp", "uid" }, true },
        };
        return paths;
    }

    const char* const kPlainPaths[] = {
        WeiboEndpoints::kUserShowPath,
        "/weibo-game/game/1/user/friends",
        "/weibo-game/api/1/user/friend_ids",
        "/weibo-game/api/1/user/app_friends",
        "/weibo-game/api/1/user/app_friend_ids",
        "/weibo-game/api/1/user/are_friends",
        "/weibo-api/game/1/achievements/get.json",
        "/weibo-api/game/1/leaderboards/get_friends.json",
        "/weibo-api/game/1/leaderboards/get_total.json",
    };

    // Keeps unreserved characters and turns every other byte into uppercase %XX. For '/' (0x2F), c
    // >> 4 is 2 and c & 15 is 15, giving "%2F".
    std::string escaped(const std::string& text)
    {
        static const char hex[] = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
                out += static_cast<char>(c);
            } else {
                out += '%';
                out += hex[c >> 4];
                out += hex[c & 15];
            }
        }
        return out;
    }

    // EVP_Digest writes length bytes (20 for SHA-1), and each byte becomes two lowercase hex
    // digits, so the result has 40 characters.
    std::string sha1Hex(const std::string& text)
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha1(), nullptr);
        static const char hex[] = "0123456789abcdef";
        std::string out;
        for (unsigned i = 0; i < length; ++i) {
            out += hex[digest[i] >> 4];
            out += hex[digest[i] & 15];
        }
        return out;
    }

    Reply ok()
    {
        Reply reply;
        reply.body = R"({"result":true})";
        return reply;
    }

} // namespace

WeiboEndpoints::WeiboEndpoints(TestServer& server, std::string appKey, std::string appSecret)
    : m_server(server)
    , m_appKey(std::move(appKey))
    , m_appSecret(std::move(appSecret))
{
    for (const char* path : kPlainPaths) {
        server.handle(path, [](const RecordedRequest&) { return ok(); });
    }
    for (const SignedPath& path : signedPaths()) {
        server.handle(path.path, [this](const RecordedRequest& call) {
            if (isSigned(call)) {
                return ok();
            }
            Reply refused;
            refused.status = 403;
            refused.body = R"({"error":"signature"})";
            return refused;
        });
    }
}

std::string WeiboEndpoints::signature(
    const std::vector<std::pair<std::string, std::string>>& fields, bool escape, const std::string& secret)
{
    auto sorted = fields;
    // Sorts a copy by key without regard to case. std::sort is not stable, so keys that differ
    // only in case land in an unspecified order.
    std::sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return strcasecmp(a.first.c_str(), b.first.c_str()) < 0; });
    std::string text;
    for (const auto& [key, value] : sorted) {
        // Keys are never escaped. For example, {("b","2"),("A","1")} with secret "s" hashes
        // "A=1&b=2s", because the secret follows with no separator.
        text += (text.empty() ? "" : "&") + key + "=" + (escape ? escaped(value) : value);
    }
    return sha1Hex(text + secret);
}

bool WeiboEndpoints::isSigned(const RecordedRequest& call) const
{
    for (const SignedPath& path : signedPaths()) {
        if (call.path != path.path) {
            continue;
        }
        std::vector<std::pair<std::string, std::string>> fields;
        for (const char* name : path.fields) {
            std::optional<std::string> value = call.formValue(name);
            // A missing listed field makes the call unsigned. Form fields that are not listed are
            // ignored.
            if (!value) {
                return false;
            }
            fields.emplace_back(name, *value);
        }
        // A missing signature is nullopt, which never equals the computed string.
        return call.formValue("signature") == signature(fields, path.escape, m_appSecret);
    }
    // A path absent from the signed table is never signed.
    return false;
}

std::string WeiboEndpoints::browse(
    const std::string& loginPage, const std::string& userId, long long issued, long long lifetime) const
{
    const std::string page = gameHost() + "/oauth/auth/?";
    // rfind at position 0 tests whether the address starts with the login page prefix.
    if (loginPage.rfind(page, 0) != 0) {
        return "";
    }
    httplib::Params params;
    httplib::detail::parse_query_text(loginPage.substr(page.size()), params);
    // A missing parameter yields a control-character placeholder, so it differs from a parameter
    // that is present with an empty value.
    auto value = [&](const char* name) {
        auto found = params.find(name);
        return found == params.end() ? std::string("\x01") : found->second;
    };
    if (value("source") != m_appKey || value("response_type") != "ios") {
        return "";
    }
    return "wyx" + m_appKey + "://oauth#access_token=2.00abc_" + std::to_string(issued) + "_" + userId
        + "&expires_in=" + std::to_string(lifetime) + "&refresh_token=r_" + userId;
}

std::string WeiboEndpoints::closePage() const { return gameHost() + "/oauth/close#signal_code=close"; }

std::vector<RecordedRequest> WeiboEndpoints::calls() const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_server.requests()) {
        // Keeps requests whose path starts with either host prefix and skips others, such as the
        // video addresses on the same server.
        if (request.path.rfind(kGamePrefix, 0) == 0 || request.path.rfind(kApiPrefix, 0) == 0) {
            found.push_back(request);
        }
    }
    return found;
}

std::vector<RecordedRequest> WeiboEndpoints::callsTo(const std::string& path) const
{
    return m_server.requestsTo(path);
}

} // namespace velorin_test
