// The account server under "/v0/" on a loopback test server, written apart
// from the client code: it undoes the scramble and Base64 of "json_data",
// checks the sign and the token with its own code (OpenSSL's MD5 and Base64),
// registers and logs in users (an empty user name and password is the
// anonymous log-in), hands each account its own login token, and keeps the
// cloud save slots per account, key and version: a storage request reaches
// the account whose token it carries. The tests run one device, so every
// log-in without an account reaches the one anonymous account, kAnonymous.
// Every signed request is decoded and kept for the test to look at; the
// replies of a path can be held and let go one request at a time, so a test
// chooses the order in which the client hears them.
#pragma once

#include "tests/support/TestServer.h"

#include <cstddef>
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
    // The account of the log-ins without a user name.
    static constexpr const char* kAnonymous = "";
    // The node every log-in reply names.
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
        // The account whose login token a session's request carries; none
        // for an unknown token and for the other requests.
        std::optional<std::string> account;
    };

    // Answers with the key pair's checks; the switch configuration gives
    // {"general":1,"heartbeat":5,"storage":1} and the server time the
    // given seconds until told otherwise.
    AccountEndpoints(TestServer& server, std::string appKey, std::string secretKey, std::int64_t serverTime);
    // Lets every held reply go.
    ~AccountEndpoints();
    AccountEndpoints(const AccountEndpoints&) = delete;
    AccountEndpoints& operator=(const AccountEndpoints&) = delete;

    // The base address for the "AccountServer" setting.
    std::string baseUrl() const;

    // The switch configuration's "data" object, as JSON text.
    void setSwitchConfig(const std::string& dataJson);
    void setServerTime(std::int64_t seconds);
    // What an anonymous log-in's reply gives as "user_name": the empty text
    // at first; none leaves the member out.
    void setAnonymousUserName(const std::optional<std::string>& name);
    // A fixed reply for one endpoint (path after the prefix), in place of the
    // fixture's own answer, for every later request to it.
    void answer(const std::string& path, const Reply& reply);
    // The same for one request only: the index-th to the path (from 0, in
    // arrival order).
    void answerCall(const std::string& path, std::size_t index, const Reply& reply);
    // Holds the replies of one endpoint: each request is recorded and served
    // at once, its reply sent when it is let go. release lets all go, now and
    // later; releaseCall only the index-th request's.
    void hold(const std::string& path);
    void release(const std::string& path);
    void releaseCall(const std::string& path, std::size_t index);

    void addUser(const std::string& userName, const std::string& password);
    // The slots of an account (a user name, or kAnonymous).
    void putSlot(const std::string& account, const std::string& key, const std::string& version,
        const std::string& data);
    std::optional<std::string> slot(
        const std::string& account, const std::string& key, const std::string& version) const;
    // The login token the server handed the account; empty before its
    // first log-in.
    std::string loginTokenOf(const std::string& account) const;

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
