// The Weibo game platform on a loopback test server: its game host under
// "/weibo-game" and its API host under "/weibo-api", with the login page
// and every REST path. Signed calls are checked with this fixture's own
// signature code (sorted fields, SHA-1 through OpenSSL): a right signature
// gets 200 and {"result":true}, a wrong one 403. The login page is played
// as a browser would: browse() reads the page address the client opened and
// answers the address the browser ends on, a "wyx" redirect carrying the
// token, or a signal_code=close page when asked to refuse.
#pragma once

#include "tests/support/TestServer.h"

#include <string>
#include <utility>
#include <vector>

namespace velorin_test {

class WeiboEndpoints {
public:
    static constexpr const char* kGamePrefix = "/weibo-game";
    static constexpr const char* kApiPrefix = "/weibo-api";
    static constexpr const char* kUploadPath = "/weibo-game/api/1/statuses/upload.json";
    static constexpr const char* kUserShowPath = "/weibo-game/api/1/user/show";
    static constexpr const char* kAchievementSetPath = "/weibo-api/game/1/achievements/set.json";

    WeiboEndpoints(TestServer& server, std::string appKey, std::string appSecret);

    std::string gameHost() const { return m_server.url(kGamePrefix); }
    std::string apiHost() const { return m_server.url(kApiPrefix); }

    // The browser at the login page address: the redirect it ends on for a
    // player signed in as the user with a session issued at `issued` for
    // `lifetime` seconds; empty when the address is not this platform's
    // login page for the application's key.
    std::string browse(
        const std::string& loginPage, const std::string& userId, long long issued, long long lifetime) const;
    // The address a login page ends on when the player closes it.
    std::string closePage() const;

    // Every call that reached one of the hosts, and those to one path.
    std::vector<RecordedRequest> calls() const;
    std::vector<RecordedRequest> callsTo(const std::string& path) const;

    // This fixture's signature over the text fields (sorted without regard
    // to case, joined by "&", values percent-escaped when asked, then the
    // secret), as 40 hex digits.
    static std::string signature(const std::vector<std::pair<std::string, std::string>>& fields, bool escape,
        const std::string& secret);
    // Whether a signed call carries the signature of its fields.
    bool isSigned(const RecordedRequest& call) const;

private:
    TestServer& m_server;
    std::string m_appKey;
    std::string m_appSecret;
};

} // namespace velorin_test
