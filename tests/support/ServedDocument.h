// A query on a loopback test server that names a document, and the document
// at its own path, served in the enciphered ".num" form by the test
// server's own cipher: the serving that the game server's catch-odds and
// configuration endpoints share. Until something is published both answer
// 404.
#pragma once

#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class ServedDocument {
public:
    // Raw replies from now on, for failures and hostile servers.
    void answerQuery(const Reply& reply);
    void answerDocument(const Reply& reply);

    std::string documentUrl() const;
    std::vector<RecordedRequest> documentRequests() const;

protected:
    // Serves the document path; the endpoint registers the query with
    // queryHandler.
    ServedDocument(TestServer& server, const char* documentPath);
    // Answers with the query's reply of the moment.
    TestServer::Handler queryHandler() const;
    // The query answers the body and the document path serves the text
    // enciphered.
    void publishReplies(const std::string& queryBody, const std::string& documentText);

    TestServer& m_server;

private:
    struct Answers {
        std::mutex mutex;
        Reply query, document;
    };
    const char* m_documentPath;
    // Shared with the server's handlers, which run on its threads.
    std::shared_ptr<Answers> m_answers;
};

} // namespace velorin_test
