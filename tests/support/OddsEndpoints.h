// The game server's catch-odds endpoints on a loopback test server: the
// version query ("/zqvm/index.php?Zelt1peizhi/getPeizhi/...") and the odds
// document it points to, served in the enciphered ".num" form by the test
// server's own cipher.
#pragma once

#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class OddsEndpoints {
public:
    static constexpr const char* kQueryPath = "/zqvm/index.php";
    static constexpr const char* kDocumentPath = "/peizhi/numerical.num";

    explicit OddsEndpoints(TestServer& server);

    // From now on the query answers "ok" with the version and the
    // document's address (or the given one), and the document path serves
    // the JSON enciphered. Until then both answer 404.
    void publish(int version, const std::string& documentJson, const std::string& url = "");
    // Raw replies from now on, for failures and hostile servers.
    void answerQuery(const Reply& reply);
    void answerDocument(const Reply& reply);

    std::string documentUrl() const;
    std::vector<RecordedRequest> queries() const;
    std::vector<RecordedRequest> documentRequests() const;

    // {"status":"ok","info":{"version":N,"url":"..."}}
    static std::string versionReply(int version, const std::string& url);

private:
    struct Answers {
        std::mutex mutex;
        Reply query, document;
    };

    TestServer& m_server;
    // Shared with the server's handlers, which run on its threads.
    std::shared_ptr<Answers> m_answers;
};

} // namespace velorin_test
