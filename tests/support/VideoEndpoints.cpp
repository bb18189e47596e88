/*
 * Puts handlers for the statistics path and both tracking paths on the given test server, and
 * builds tracking addresses from that server's base URL. The lambdas capture nothing, so they keep
 * working after this object is gone.
 */
#include "tests/support/VideoEndpoints.h"

#include "tests/support/AdToken.h"

namespace velorin_test {

VideoEndpoints::VideoEndpoints(TestServer& server)
    : m_server(server)
{
    server.handle(kStatisticsPath, [](const RecordedRequest& request) {
        Reply reply;
        reply.body = "{}";
        // A method other than POST, or any non-empty result from the token check, gets 403. The
        // body stays "{}" either way.
        if (request.method != "POST" || !adtoken::verify(request).empty()) {
            reply.status = 403;
        }
        return reply;
    });
    for (const char* path : { kStartTrackingPath, kPlayTrackingPath }) {
        server.handle(path, [](const RecordedRequest&) {
            Reply reply;
            reply.body = "{}";
            return reply;
        });
    }
}

std::string VideoEndpoints::startTracking(const std::string& query) const
{
    // The query is appended after a literal "?" without escaping, so an empty query gives a URL
    // ending in "?".
    return m_server.url(kStartTrackingPath) + "?" + query;
}

std::string VideoEndpoints::playTracking(const std::string& query) const
{
    return m_server.url(kPlayTrackingPath) + "?" + query;
}

bool VideoEndpoints::tokenMatches(const RecordedRequest& request) { return adtoken::verify(request).empty(); }

} // namespace velorin_test
