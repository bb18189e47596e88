#include "tests/support/ConfigEndpoint.h"

namespace velorin_test {

ConfigEndpoint::ConfigEndpoint(TestServer& server)
    : ServedDocument(server, kDocumentPath)
{
    server.handleQuery(kPath, kQueryStart, queryHandler());
}

std::string ConfigEndpoint::okReply(const std::string& url)
{
    // Addresses of the tests carry no characters that JSON must escape.
    return R"({"status":"ok","info":{"url":")" + url + R"("}})";
}

void ConfigEndpoint::publish(const std::string& documentText, const std::string& url)
{
    publishReplies(okReply(url.empty() ? documentUrl() : url), documentText);
}

std::vector<RecordedRequest> ConfigEndpoint::queries() const
{
    std::vector<RecordedRequest> configs;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        if (request.query.rfind(kQueryStart, 0) == 0) {
            configs.push_back(request);
        }
    }
    return configs;
}

std::optional<std::string> ConfigEndpoint::value(const RecordedRequest& query, const std::string& name)
{
    // The first parameter's name follows the path-like start of the query.
    RecordedRequest rest = query;
    rest.query = query.query.substr(std::string(kQueryStart).size());
    return rest.queryValue(name);
}

} // namespace velorin_test
