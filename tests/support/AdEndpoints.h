// The ad server's impression, event and session endpoints on a loopback test
// server: "/imp/" (fixed ads, GET), "/evt/" (event reports, POST) and "/ses/"
// (session reports, sent by the offline queue). Every request's "at" token is
// checked against its "app", "ckid" and "rnd" by the test side's own token
// code (AdToken.h); a request whose token does not check out gets 403 and is
// kept apart.
// Until a test queues replies, each endpoint answers {"result":0} (no ad).
#pragma once

#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class AdEndpoints {
public:
    static constexpr const char* kImpressionPath = "/imp/";
    static constexpr const char* kEventPath = "/evt/";
    static constexpr const char* kSessionPath = "/ses/";

    explicit AdEndpoints(TestServer& server);

    // Replies from now on, for every later request to the endpoint.
    void answerImpressions(const Reply& reply);
    void answerEvents(const Reply& reply);
    void answerSessions(const Reply& reply);

    std::vector<RecordedRequest> impressions() const;
    std::vector<RecordedRequest> events() const;
    std::vector<RecordedRequest> sessions() const;
    // Requests to any of the three whose "at" token was wrong or missing.
    std::vector<RecordedRequest> refused() const;

    // An ad of kind "4ad" with the HTML body at the frame, shown for the
    // display interval or time (none when below 0).
    static std::string adReply(int reqInterval, const std::string& html = "<a href=\"http://example.test/\">Ad</a>",
        const std::string& pos = "0,430", const std::string& size = "320x50", bool fullScreen = false);
    // No ad, with the display interval or time (none when below 0).
    static std::string noAdReply(int reqInterval);

private:
    struct State {
        std::mutex mutex;
        Reply impression, event, session;
        std::vector<RecordedRequest> refused;
    };

    void answer(const char* path, Reply State::*slot);

    TestServer& m_server;
    // Shared with the server's handlers, which run on its threads.
    std::shared_ptr<State> m_state;
};

} // namespace velorin_test
