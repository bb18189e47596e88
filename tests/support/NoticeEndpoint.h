// The game server's notice query on a loopback test server
// ("/zqvm/index.php?zelt1message/getMsgInfo/appVersion=..&appLanguage=..
// &messageVersion=.."). The path is the one the catch-odds query uses, so
// the endpoint tells them apart by the query and answers the others 404.
#pragma once

#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velorin_test {

class NoticeEndpoint {
public:
    static constexpr const char* kPath = "/zqvm/index.php";
    static constexpr const char* kQueryStart = "zelt1message/getMsgInfo/";

    // Until a notice is published the query answers 404.
    explicit NoticeEndpoint(TestServer& server);

    // {"status":"ok","info":{"messageVersion":"<version>","message":"<text>"}}
    // from now on; the text carries no characters JSON must escape.
    void publish(int version, const std::string& text);
    // A raw reply from now on, for failures and hostile servers.
    void answer(const Reply& reply);

    std::vector<RecordedRequest> queries() const;
    // A value of a query's parameters, decoded.
    static std::optional<std::string> value(const RecordedRequest& query, const std::string& name);

private:
    struct Answer {
        std::mutex mutex;
        Reply reply;
    };

    TestServer& m_server;
    // Shared with the server's handler, which runs on its threads.
    std::shared_ptr<Answer> m_answer;
};

} // namespace velorin_test
