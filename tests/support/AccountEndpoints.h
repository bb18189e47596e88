// The account server under "/v0/" on a loopback test server, written apart
// from the client code: it undoes the scramble and Base64 of "json_data",
// checks the sign and the token with its own code (OpenSSL's MD5 and Base64),
// registers and logs in users (an empty user name and password is the
// anonymous log-in), and keeps the cloud save slots per key and version.
// Every signed request is decoded and kept for the test to look at.
#pragma once

#include "tests/support/TestServer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velorin_test {

class AccountEndpoints {
public:
    static constexpr const char* kPrefix = "/v0/";
    // What every log-in reply hands out.
    static constexpr const char* kLoginToken = "fixture-login-token";
    static constexpr const char* kUrlTo = "node-7";
    // Error numbers: a bad token or sign, wrong password or unknown user,
    // no such slot, the name is taken, an unknown session (which stops the
    // heartbeat).
    static constexpr const char* kErrorBadRequest = "10001";
    static constexpr const char* kErrorLogin = "10004";
    static constexpr const char* kErrorNoData = "10005";
    static constexpr const char* kErrorNameTaken = "10007";
    static constexpr const char* kErrorStopHeartbeat = "10011";

    struct Call {
        std::string path; // after the prefix, e.g. "user/login"
        std::string method;
        std::map<std::string, std::string> parameters; // decoded, with "sign"
        std::optional<std::string> urlTo; // the query's "url_to"
        bool tokenHolds = false;
        bool signHolds = false;
        std::int64_t tokenTime = 0; // the time the token carries
        std::string query; // as sent
    };

    // Answers with the key pair's checks; the switch configuration gives
    // {"general":1,"heartbeat":5,"storage":1} and the server time the
    // given seconds until told otherwise.
    AccountEndpoints(TestServer& server, std::string appKey, std::string secretKey, std::int64_t serverTime);

    // The base address for the "AccountServer" setting.
    std::string baseUrl() const;

    // The switch configuration's "data" object, as JSON text.
    void setSwitchConfig(const std::string& dataJson);
    void setServerTime(std::int64_t seconds);
    // A fixed reply for one endpoint (path after the prefix), in place of the
    // fixture's own answer, for every later request to it.
    void answer(const std::string& path, const Reply& reply);
    // Holds or releases the replies of one endpoint.
    void hold(const std::string& path);
    void release(const std::string& path);

    void addUser(const std::string& userName, const std::string& password);
    void putSlot(const std::string& key, const std::string& version, const std::string& data);
    std::optional<std::string> slot(const std::string& key, const std::string& version) const;

    // Requests to an endpoint, in arrival order (path after the prefix).
    std::vector<Call> calls(const std::string& path) const;
    std::vector<Call> calls() const;

    // The server's own forms, for known answers.
    static std::string undoScramble(const std::string& text);
    static std::string md5Hex(const std::string& text);
    static std::string signOf(const std::map<std::string, std::string>& parameters, const std::string& secretKey);
    static std::string tokenAt(std::int64_t seconds, const std::string& appKey, const std::string& secretKey);
    // The parameters of a "json_data" value, or none when it does not
    // decode to a JSON object of texts.
    static std::optional<std::map<std::string, std::string>> decodeJsonData(const std::string& value);

private:
    struct State;

    TestServer& m_server;
    // Shared with the server's handlers, which run on its threads.
    std::shared_ptr<State> m_state;
};

} // namespace velorin_test
