/*
 * Serves the switching endpoint from one shared Answers: the handler refuses malformed requests
 * without taking the lock, and otherwise returns a copy of the current reply, which publish and
 * answer replace under the mutex.
 */
#include "tests/support/AdSwitchEndpoints.h"

namespace velorin_test {

AdSwitchEndpoints::AdSwitchEndpoints(TestServer& server)
    : m_server(server)
    , m_answers(std::make_shared<Answers>())
{
    // Only the status is set here, so until publish or answer is called every well-formed request
    // gets 404.
    m_answers->reply.status = 404;
    auto answers = m_answers;
    server.handle(kPath, [answers](const RecordedRequest& request) {
        if (request.method != "POST" || !request.body.empty() || !request.queryValue("appid")
            || !request.queryValue("ver")) {
            Reply refused;
            refused.status = 400;
            refused.body = "bad switching request";
            return refused;
        }
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->reply;
    });
}

std::string AdSwitchEndpoints::configReply(int impressDuration, bool admob)
{
    return R"({"Tessimo":{"Impress-Duration":)" + std::to_string(impressDuration) + R"(},"other-sdks":{"AdMob":)"
        + (admob ? "true" : "false") + "}}";
}

void AdSwitchEndpoints::publish(int impressDuration, bool admob)
{
    Reply reply;
    reply.body = configReply(impressDuration, admob);
    answer(reply);
}

void AdSwitchEndpoints::answer(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->reply = reply;
}

} // namespace velorin_test
