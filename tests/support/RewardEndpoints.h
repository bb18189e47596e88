// The game server's token report ("/stat/tocken.php") and the reward host's
// reward request ("/torvik/udid_apply.php") and failed-registration report
// ("/torvik/device_tokenid.php") on a loopback test server. The token report
// is checked as the server checks it, with the server's own signature code:
// the "sign" value must be the signature of "udid,tockenid,timestamp".
#pragma once

#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class RewardEndpoints {
public:
    static constexpr const char* kTokenPath = "/stat/tocken.php";
    static constexpr const char* kRewardPath = "/torvik/udid_apply.php";
    static constexpr const char* kFailurePath = "/torvik/device_tokenid.php";

    // The token report answers "0" (or the given body) when its signature
    // holds and 403 when not; the reward request answers 404 and the failure
    // report "ok" until told otherwise.
    explicit RewardEndpoints(TestServer& server);

    void answerToken(const std::string& body);
    void answerReward(const Reply& reply);

    // The token reports whose signature held, and those whose did not.
    int signedTokenReports() const;
    int badlySignedTokenReports() const;

    std::vector<RecordedRequest> tokenReports() const;
    std::vector<RecordedRequest> rewardRequests() const;
    std::vector<RecordedRequest> failureReports() const;

private:
    struct Answers {
        std::mutex mutex;
        std::string tokenBody = "0";
        Reply reward;
        int signedReports = 0;
        int badlySigned = 0;
    };

    TestServer& m_server;
    // Shared with the server's handlers, which run on its threads.
    std::shared_ptr<Answers> m_answers;
};

} // namespace velorin_test
