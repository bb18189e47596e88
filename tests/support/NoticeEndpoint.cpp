/*
 * Fakes the notice query on the test server. The handler on kPath answers 404 to queries that do
 * not begin with kQueryStart, and the stored reply to those that do. It reads that reply under the
 * mutex that publish and answer take when they replace it.
 */
#include "tests/support/NoticeEndpoint.h"

namespace velorin_test {

namespace {

bool isNoticeQuery(const RecordedRequest& request)
{
    // Only the start is checked, so anything after kQueryStart counts as a notice query.
    return request.query.rfind(NoticeEndpoint::kQueryStart, 0) == 0;
}

} // namespace

NoticeEndpoint::NoticeEndpoint(TestServer& server)
    : m_server(server)
    , m_answer(std::make_shared<Answer>())
{
    m_answer->reply.status = 404;
    auto answer = m_answer;
    server.handle(kPath, [answer](const RecordedRequest& request) {
        if (!isNoticeQuery(request)) {
            Reply none;
            none.status = 404;
            return none;
        }
        std::lock_guard<std::mutex> lock(answer->mutex);
        return answer->reply;
    });
}

void NoticeEndpoint::publish(int version, const std::string& text)
{
    Reply reply;
    reply.body = R"({"status":"ok","info":{"messageVersion":")" + std::to_string(version) + R"(","message":")"
        + text + R"("}})";
    answer(reply);
}

void NoticeEndpoint::answer(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answer->mutex);
    m_answer->reply = reply;
}

std::vector<RecordedRequest> NoticeEndpoint::queries() const
{
    std::vector<RecordedRequest> notices;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        if (isNoticeQuery(request)) {
            notices.push_back(request);
        }
    }
    return notices;
}

std::optional<std::string> NoticeEndpoint::value(const RecordedRequest& query, const std::string& name)
{
    // The first parameter's name follows the path-like start of the query.
    RecordedRequest rest = query;
    // For example, "zelt1message/getMsgInfo/appVersion=2.1&appLanguage=en" becomes
    // "appVersion=2.1&appLanguage=en", so appVersion is looked up as the first name.
    rest.query = query.query.substr(std::string(kQueryStart).size());
    return rest.queryValue(name);
}

} // namespace velorin_test
