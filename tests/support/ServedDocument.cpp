/*
 * Serves an enciphered document at a fixed path and gives subclasses a handler for their query,
 * both reading one shared Answers block under its mutex. Both reply 404 until publishReplies or
 * the answer methods set them.
 */
#include "tests/support/ServedDocument.h"

#include "tests/support/ServerFormats.h"

namespace velorin_test {

ServedDocument::ServedDocument(TestServer& server, const char* documentPath)
    : m_server(server)
    , m_documentPath(documentPath)
    , m_answers(std::make_shared<Answers>())
{
    m_answers->query.status = m_answers->document.status = 404;
    auto answers = m_answers;
    server.handle(documentPath, [answers](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->document;
    });
}

TestServer::Handler ServedDocument::queryHandler() const
{
    // The lambda keeps its own shared_ptr, so the block lives as long as the server keeps the
    // handler.
    auto answers = m_answers;
    return [answers](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->query;
    };
}

void ServedDocument::publishReplies(const std::string& queryBody, const std::string& documentText)
{
    Reply query;
    query.body = queryBody;
    // The query and the document are set in two separate locked steps, the query first.
    answerQuery(query);
    Reply document;
    // The text is enciphered with the server's own encoding before it is stored, so requests get
    // those bytes rather than the plain text.
    document.body = server::encodeNum(documentText);
    document.contentType = "application/octet-stream";
    answerDocument(document);
}

void ServedDocument::answerQuery(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->query = reply;
}

void ServedDocument::answerDocument(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->document = reply;
}

std::string ServedDocument::documentUrl() const { return m_server.url(m_documentPath); }

std::vector<RecordedRequest> ServedDocument::documentRequests() const
{
    return m_server.requestsTo(m_documentPath);
}

} // namespace velorin_test
