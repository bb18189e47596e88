#include "tests/support/ChestEndpoints.h"

#include "tests/support/ServerFormats.h"

namespace velorin_test {

namespace {

bool isChestQuery(const RecordedRequest& request)
{
    return request.query.rfind(ChestEndpoints::kQueryModule, 0) == 0;
}

} // namespace

ChestEndpoints::ChestEndpoints(TestServer& server)
    : m_server(server)
    , m_answers(std::make_shared<Answers>())
{
    m_answers->query.status = m_answers->tables.status = 404;
    auto answers = m_answers;
    server.handle(kQueryPath, [answers](const RecordedRequest& request) {
        if (!isChestQuery(request)) {
            Reply missing;
            missing.status = 404;
            return missing;
        }
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->query;
    });
    server.handle(kTablesPath, [answers](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->tables;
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
    Reply query;
    query.body = versionReply(version, tablesUrl());
    answerQuery(query);
    Reply tables;
    tables.body = server::encodeNum(chestJson);
    tables.contentType = "application/octet-stream";
    answerTables(tables);
}

void ChestEndpoints::answerQuery(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->query = reply;
}

void ChestEndpoints::answerTables(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->tables = reply;
}

std::string ChestEndpoints::tablesUrl() const { return m_server.url(kTablesPath); }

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

std::vector<RecordedRequest> ChestEndpoints::tablesRequests() const { return m_server.requestsTo(kTablesPath); }

} // namespace velorin_test
