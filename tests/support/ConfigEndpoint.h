// The game server's configuration query on a loopback test server
// ("/zqvm/index.php?Zelt1config/getConfig/version=..&appname=..") and the
// document it points to, served in the enciphered ".num" form by the test
// server's own cipher. The query shares its path with the catch-odds and
// notice queries and is told apart from them by its query.
#pragma once

#include "tests/support/ServedDocument.h"

#include <optional>
#include <string>
#include <vector>

namespace velorin_test {

class ConfigEndpoint : public ServedDocument {
public:
    static constexpr const char* kPath = "/zqvm/index.php";
    static constexpr const char* kQueryStart = "Zelt1config/getConfig/";
    static constexpr const char* kDocumentPath = "/config/gameconfig.num";

    // Until something is published both answer 404.
    explicit ConfigEndpoint(TestServer& server);

    // From now on the query answers "ok" with the document's address (or
    // the given one), and the document path serves the text enciphered.
    void publish(const std::string& documentText, const std::string& url = "");

    std::vector<RecordedRequest> queries() const;
    // A value of a query's parameters, decoded.
    static std::optional<std::string> value(const RecordedRequest& query, const std::string& name);

    // {"status":"ok","info":{"url":"..."}}
    static std::string okReply(const std::string& url);
};

} // namespace velorin_test
