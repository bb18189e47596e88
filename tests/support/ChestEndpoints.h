// The game server's chest-data endpoints on a loopback test server: the
// version query ("/zqvm/index.php?Zelt1chest/getChest/udid=...") answering
// the version as text and the tables' address, and the tables themselves
// served in the enciphered ".num" form by the test server's own cipher.
// Queries for other modules of the same path get 404.
#pragma once

#include "tests/support/ServedDocument.h"

#include <string>
#include <vector>

namespace velorin_test {

class ChestEndpoints : public ServedDocument {
public:
    static constexpr const char* kQueryPath = "/zqvm/index.php";
    static constexpr const char* kQueryModule = "Zelt1chest/getChest/";
    static constexpr const char* kTablesPath = "/chest/chestLocal.num";

    explicit ChestEndpoints(TestServer& server);

    // From now on the query answers "ok" with the version text and the
    // tables' address, and the tables' path serves the chest text
    // enciphered. Until then both answer 404.
    void publish(const std::string& version, const std::string& chestJson);

    std::vector<RecordedRequest> queries() const;

    // {"status":"ok","info":{"version":"<version>","url":"<url>"}}
    static std::string versionReply(const std::string& version, const std::string& url);
};

} // namespace velorin_test
