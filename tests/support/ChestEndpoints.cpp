/*
 * Sets up the chest version query and the enciphered tables on a test server through
 * ServedDocument. The query path is shared with other modules, so its handler lets only
 * chest-module queries reach the version answer.
 */
#include "tests/support/ChestEndpoints.h"

namespace velorin_test {

namespace {

bool isChestQuery(const RecordedRequest& request)
{
    // rfind from position 0 is a prefix test: it matches only queries that begin with the module
    // text.
    return request.query.rfind(ChestEndpoints::kQueryModule, 0) == 0;
}

} // namespace

ChestEndpoints::ChestEndpoints(TestServer& server)
    : ServedDocument(server, kTablesPath)
{
    server.handle(kQueryPath, [answer = queryHandler()](const RecordedRequest& request) {
        if (!isChestQuery(request)) {
            Reply missing;
            missing.status = 404;
            return missing;
        }
        return answer(request);
    });
}

std::string ChestEndpoints::versionReply(const std::string& version, const std::string& url)
{
    // Versions and addresses of the tests carry no characters that JSON
    // must escape.
    return R"({"status":"ok","info":{"version":")" + version + R"(","url":")" + url + R"("}})";
}

void ChestEndpoints::publish(const std::string& version, const std::string& chestJson)
{
    // The version reply points the client at this server's own tables address.
    publishReplies(versionReply(version, documentUrl()), chestJson);
}

std::vector<RecordedRequest> ChestEndpoints::queries() const
{
    std::vector<RecordedRequest> chest;
    for (const RecordedRequest& request : m_server.requestsTo(kQueryPath)) {
        if (isChestQuery(request)) {
            chest.push_back(request);
        }
    }
    return chest;
}

} // namespace velorin_test
