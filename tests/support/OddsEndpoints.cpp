/*
 * Serves the odds document through ServedDocument and uses its query handler for the version
 * query, so one publish call moves both replies off 404 together.
 */
#include "tests/support/OddsEndpoints.h"

namespace velorin_test {

OddsEndpoints::OddsEndpoints(TestServer& server)
    : ServedDocument(server, kDocumentPath)
{
    server.handle(kQueryPath, queryHandler());
}

std::string OddsEndpoints::versionReply(int version, const std::string& url)
{
    // Addresses of the tests carry no characters that JSON must escape.
    return R"({"status":"ok","info":{"version":)" + std::to_string(version) + R"(,"url":")" + url + R"("}})";
}

void OddsEndpoints::publish(int version, const std::string& documentJson, const std::string& url)
{
    // An empty url falls back to this server's own document address, so the version reply points
    // at the path the base class serves.
    publishReplies(versionReply(version, url.empty() ? documentUrl() : url), documentJson);
}

std::vector<RecordedRequest> OddsEndpoints::queries() const { return m_server.requestsTo(kQueryPath); }

} // namespace velorin_test
