#include "tests/support/OddsEndpoints.h"

#include "tests/support/ServerFormats.h"

namespace velorin_test {

OddsEndpoints::OddsEndpoints(TestServer& server)
    : m_server(server)
    , m_answers(std::make_shared<Answers>())
{
    m_answers->query.status = m_answers->document.status = 404;
    auto answers = m_answers;
    server.handle(kQueryPath, [answers](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->query;
    });
    server.handle(kDocumentPath, [answers](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->document;
    });
}

std::string OddsEndpoints::versionReply(int version, const std::string& url)
{
    // Addresses of the tests carry no characters that JSON must escape.
    return R"({"status":"ok","info":{"version":)" + std::to_string(version) + R"(,"url":")" + url + R"("}})";
}

void OddsEndpoints::publish(int version, const std::string& documentJson, const std::string& url)
{
    Reply query;
    query.body = versionReply(version, url.empty() ? documentUrl() : url);
    answerQuery(query);
    Reply document;
    document.body = server::encodeNum(documentJson);
    document.contentType = "application/octet-stream";
    answerDocument(document);
}

void OddsEndpoints::answerQuery(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->query = reply;
}

void OddsEndpoints::answerDocument(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->document = reply;
}

std::string OddsEndpoints::documentUrl() const { return m_server.url(kDocumentPath); }

std::vector<RecordedRequest> OddsEndpoints::queries() const { return m_server.requestsTo(kQueryPath); }

std::vector<RecordedRequest> OddsEndpoints::documentRequests() const
{
    return m_server.requestsTo(kDocumentPath);
}

} // namespace velorin_test
