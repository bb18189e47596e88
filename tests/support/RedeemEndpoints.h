// The game server's redeem-code check on a loopback test server:
// "/zqvm/index.php?magcode/codeVerifi/code=..&timestamp=..&sign=..&status=..".
// The request's signature ("code,timestamp,status") is checked with the
// server's own signature code; a request whose signature fails is answered
// "sign error". Otherwise the test's chosen answer goes back, its "info"
// signed over the request's time stamp as the server signs it (or not, for
// the faulty answers). A request with the status "used" is the game's notice
// that a code is spent: answered "ok" and recorded with the rest.
#pragma once

#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velorin_test {

class RedeemEndpoints {
public:
    static constexpr const char* kPath = "/zqvm/index.php";
    static constexpr const char* kQueryStart = "magcode/codeVerifi/";

    enum class Answer {
        Grant, // "ok" with the info text, validly signed
        CodeUsed, // "code used"
        BadSign, // "ok" with a signature that matches nothing
        OldTimeStamp, // "ok" signed over another time stamp, as a replayed reply
        NumberInfo, // "ok" with the info as a JSON number, signed as its text
        Html, // an HTML page with status 200
        ServerError, // an HTML page with status 500
        Stall, // no answer until the test changes the answer
    };

    // Grants "100" until told otherwise.
    explicit RedeemEndpoints(TestServer& server);

    void answer(Answer answer, const std::string& info = "100");

    // The checks (every status but "used") and the notices, in order.
    std::vector<RecordedRequest> checks() const;
    std::vector<RecordedRequest> notices() const;
    // Requests whose signature did not hold.
    int badlySignedRequests() const;

    // A parameter of a check or notice, decoded.
    static std::optional<std::string> value(const RecordedRequest& request, const std::string& name);

private:
    struct State {
        std::mutex mutex;
        Answer answer = Answer::Grant;
        std::string info = "100";
        int badlySigned = 0;
    };

    std::vector<RecordedRequest> requests(bool notices) const;

    TestServer& m_server;
    // Shared with the server's handler, which runs on its threads.
    std::shared_ptr<State> m_state;
};

} // namespace velorin_test
