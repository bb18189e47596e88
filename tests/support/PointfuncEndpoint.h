// The game server's confirmation of ad-watch rewards ("/api/index.php" with
// "m" = "pointfunc") on a loopback test server. The request is checked as the
// server checks it, with the server's own signature code: "sign" must be the
// signature of "udid,app_version,time_stamp". Records are signed the same
// way over "reward_id,time_stamp,reward_amount".
#pragma once

#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class PointfuncEndpoint {
public:
    static constexpr const char* kPath = "/api/index.php";

    struct Record {
        std::string rewardId;
        std::string timeStamp;
        std::string amount;
        bool badSign = false;
    };

    // Answers an empty list until told otherwise; a request that is not
    // "pointfunc" or whose signature fails gets 403.
    explicit PointfuncEndpoint(TestServer& server);

    // The record as the server writes it, signed unless it is to be bad.
    static std::string recordJson(const Record& record);
    static std::string listJson(const std::vector<Record>& records);

    void answerRecords(const std::vector<Record>& records);
    void answer(const Reply& reply);

    std::vector<RecordedRequest> requests() const;
    int signedRequests() const;
    int badlySignedRequests() const;

private:
    struct Answers {
        std::mutex mutex;
        Reply reply;
        int signedRequests = 0;
        int badlySigned = 0;
    };

    TestServer& m_server;
    // Shared with the server's handler, which runs on its threads.
    std::shared_ptr<Answers> m_answers;
};

} // namespace velorin_test
