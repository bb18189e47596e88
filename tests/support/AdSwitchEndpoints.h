// The ad library's switching-configuration server on a loopback test server:
// a POST with an empty body to "/switch/?appid=...&ver=..." answers the
// configured reply. A request of another method, with a body, or without
// both query values gets 400.
#pragma once

#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class AdSwitchEndpoints {
public:
    static constexpr const char* kPath = "/switch/";

    explicit AdSwitchEndpoints(TestServer& server);

    // The base address for the setting "SwitchingServer".
    std::string baseUrl() const { return m_server.url(kPath); }

    // {"Tessimo":{"Impress-Duration":<seconds>},"other-sdks":{"AdMob":<admob>}}
    static std::string configReply(int impressDuration, bool admob);
    // From now on the server answers this configuration (until then 404).
    void publish(int impressDuration, bool admob);
    // Raw replies from now on, for failures and hostile servers.
    void answer(const Reply& reply);

    std::vector<RecordedRequest> requests() const { return m_server.requestsTo(kPath); }

private:
    struct Answers {
        std::mutex mutex;
        Reply reply;
    };

    TestServer& m_server;
    // Shared with the server's handler, which runs on its threads.
    std::shared_ptr<Answers> m_answers;
};

} // namespace velorin_test
