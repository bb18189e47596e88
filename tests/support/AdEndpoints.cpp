/*
 * Serves the three ad endpoints from one shared State. Each handler checks the request's token
 * first, refusing and recording it on failure, and otherwise returns a copy of the reply its State
 * member holds; the answer setters replace those members under the same mutex.
 */
#include "tests/support/AdEndpoints.h"

#include "tests/support/AdToken.h"

namespace velorin_test {

namespace {

// 30 yields ,"ad-act-ctrl":{"req-interval":30}, and any value below 0 yields the empty text, so
// the member is left out.
std::string interval(int reqInterval)
{
    return reqInterval < 0 ? std::string() : R"(,"ad-act-ctrl":{"req-interval":)" + std::to_string(reqInterval) + "}";
}

} // namespace

AdEndpoints::AdEndpoints(TestServer& server)
    : m_server(server)
    , m_state(std::make_shared<State>())
{
    // All three start as the bare {"result":0}, so a request that arrives before a test sets a
    // reply hears no ad.
    m_state->impression.body = m_state->event.body = m_state->session.body = noAdReply(-1);
    answer(kImpressionPath, &State::impression);
    answer(kEventPath, &State::event);
    answer(kSessionPath, &State::session);
}

void AdEndpoints::answer(const char* path, Reply State::*slot)
{
    // The handler holds its own share of the state, so the state outlives the fixture while the
    // server keeps the handler; slot picks which of the three replies it serves.
    auto state = m_state;
    m_server.handle(path, [state, slot](const RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(state->mutex);
        // The token is checked before the reply is read, so a refused request gets 403 whatever
        // reply the test has set.
        if (!adtoken::verify(request).empty()) {
            state->refused.push_back(request);
            Reply refusal;
            refusal.status = 403;
            refusal.body = R"({"result":0,"err":403})";
            return refusal;
        }
        return (*state).*slot;
    });
}

void AdEndpoints::answerImpressions(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->impression = reply;
}

void AdEndpoints::answerEvents(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->event = reply;
}

void AdEndpoints::answerSessions(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->session = reply;
}

std::vector<RecordedRequest> AdEndpoints::impressions() const { return m_server.requestsTo(kImpressionPath); }

std::vector<RecordedRequest> AdEndpoints::events() const { return m_server.requestsTo(kEventPath); }

std::vector<RecordedRequest> AdEndpoints::sessions() const { return m_server.requestsTo(kSessionPath); }

std::vector<RecordedRequest> AdEndpoints::refused() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->refused;
}

std::string AdEndpoints::adReply(
    int reqInterval, const std::string& html, const std::string& pos, const std::string& size, bool fullScreen)
{
    // The tests' HTML, frames and sizes hold no characters that JSON must
    // escape but the quotes of attributes.
    std::string body;
    for (char c : html) {
        if (c == '"') {
            body += '\\';
        }
        body += c;
    }
    return R"({"result":1,"err":0,"ver":"1","pos":")" + pos + R"(","size":")" + size + R"(","fullscr":)"
        + (fullScreen ? "1" : "0") + R"(,"datas":[{"type":"4ad","body":")" + body + R"("}])" + interval(reqInterval)
        + "}";
}

std::string AdEndpoints::noAdReply(int reqInterval) { return R"({"result":0)" + interval(reqInterval) + "}"; }

} // namespace velorin_test
