// The ad server's video-statistics address ("/vps/?<common query>&rnd&at
// &test", a POST of {"sbd","tp","vpos","replay"}) and two tracking
// addresses of a video ad ("/track/start" and "/track/play", GETs with any
// query) on a loopback test server. A statistics request whose "at" token
// does not match its "rnd", "app" and "ckid" is answered 403, as the ad
// server would; every other request gets 200 with an empty object. A test
// may answer a path otherwise with the server's handle().
#pragma once

#include "tests/support/TestServer.h"

#include <string>
#include <vector>

namespace velorin_test {

class VideoEndpoints {
public:
    static constexpr const char* kStatisticsPath = "/vps/";
    static constexpr const char* kStartTrackingPath = "/track/start";
    static constexpr const char* kPlayTrackingPath = "/track/play";

    explicit VideoEndpoints(TestServer& server);

    // The ad server's base address ("http://127.0.0.1:<port>").
    std::string base() const { return m_server.url(); }
    // Tracking addresses on this server with the query given.
    std::string startTracking(const std::string& query) const;
    std::string playTracking(const std::string& query) const;

    std::vector<RecordedRequest> statistics() const { return m_server.requestsTo(kStatisticsPath); }
    std::vector<RecordedRequest> startTrackings() const { return m_server.requestsTo(kStartTrackingPath); }
    std::vector<RecordedRequest> playTrackings() const { return m_server.requestsTo(kPlayTrackingPath); }

    // The request's "at" matches its "rnd", "app" and "ckid".
    static bool tokenMatches(const RecordedRequest& request);

private:
    TestServer& m_server;
};

} // namespace velorin_test
