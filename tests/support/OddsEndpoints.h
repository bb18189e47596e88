// The game server's catch-odds endpoints on a loopback test server: the
// version query ("/zqvm/index.php?Zelt1peizhi/getPeizhi/...") and the odds
// document it points to, served in the enciphered ".num" form by the test
// server's own cipher.
#pragma once

#include "tests/support/ServedDocument.h"

#include <string>
#include <vector>

namespace velorin_test {

class OddsEndpoints : public ServedDocument {
public:
    static constexpr const char* kQueryPath = "/zqvm/index.php";
    static constexpr const char* kDocumentPath = "/peizhi/numerical.num";

    explicit OddsEndpoints(TestServer& server);

    // From now on the query answers "ok" with the version and the
    // document's address (or the given one), and the document path serves
    // the JSON enciphered. Until then both answer 404.
    void publish(int version, const std::string& documentJson, const std::string& url = "");

    std::vector<RecordedRequest> queries() const;

    // {"status":"ok","info":{"version":N,"url":"..."}}
    static std::string versionReply(int version, const std::string& url);
};

} // namespace velorin_test
