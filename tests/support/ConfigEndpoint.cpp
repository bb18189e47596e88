#include "tests/support/ConfigEndpoint.h"

#include "tests/support/ServerFormats.h"

namespace velorin_test {

ConfigEndpoint::ConfigEndpoint(TestServer& server)
    : m_server(server)
    , m_answers(std::make_shared<Answers>())
{
    m_answers->query.status = m_answers->document.status = 404;
    auto answers = m_answers;
    server.handleQuery(kPath, kQueryStart, [answers](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->query;
    });
    server.handle(kDocumentPath, [answers](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->document;
    });
}

std::string ConfigEndpoint::okReply(const std::string& url)
{
    // Addresses of the tests carry no characters that JSON must escape.
    return R"({"status":"ok","info":{"url":")" + url + R"("}})";
}

void ConfigEndpoint::publish(const std::string& documentText, const std::string& url)
{
    Reply query;
    query.body = okReply(url.empty() ? documentUrl() : url);
    answerQuery(query);
    Reply document;
    document.body = server::encodeNum(documentText);
    document.contentType = "application/octet-stream";
    answerDocument(document);
}

void ConfigEndpoint::answerQuery(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->query = reply;
}

void ConfigEndpoint::answerDocument(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->document = reply;
}

std::string ConfigEndpoint::documentUrl() const { return m_server.url(kDocumentPath); }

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

std::vector<RecordedRequest> ConfigEndpoint::documentRequests() const
{
    return m_server.requestsTo(kDocumentPath);
}

std::optional<std::string> ConfigEndpoint::value(const RecordedRequest& query, const std::string& name)
{
    // The first parameter's name follows the path-like start of the query.
    RecordedRequest rest = query;
    rest.query = query.query.substr(std::string(kQueryStart).size());
    return rest.queryValue(name);
}

} // namespace velorin_test
