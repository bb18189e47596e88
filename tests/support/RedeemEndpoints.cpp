/*
 * Registers one query handler for redeem requests. It checks each request's signature over code,
 * timestamp and status, answers "used" notices with a plain ok, and builds every other reply from
 * the Answer held in the shared State. answer changes that choice, holding the path on the test
 * server for Stall and releasing it otherwise. Requests are later sorted by their status
 * parameter, read through value.
 */
#include "tests/support/RedeemEndpoints.h"

#include "tests/support/ServerFormats.h"

#include <cstdlib>

namespace velorin_test {

namespace {

    std::string redeemSign(const std::string& text) { return std::to_string(server::frSign(text)); }

    Reply redeemJsonReply(const std::string& body)
    {
        Reply reply;
        reply.body = body;
        return reply;
    }

    Reply redeemHtmlReply(int status)
    {
        Reply reply;
        reply.status = status;
        reply.contentType = "text/html";
        reply.body = "<html><body><h1>Service unavailable</h1></body></html>";
        return reply;
    }

} // namespace

RedeemEndpoints::RedeemEndpoints(TestServer& server)
    : m_server(server)
    , m_state(std::make_shared<State>())
{
    auto state = m_state;
    server.handleQuery(kPath, kQueryStart, [state](const RecordedRequest& request) {
        const auto code = value(request, "code");
        const auto timeStamp = value(request, "timestamp");
        const auto sign = value(request, "sign");
        const auto status = value(request, "status");
        std::lock_guard<std::mutex> lock(state->mutex);
        // A missing parameter is counted and answered exactly like a signature that does not
        // match.
        if (!code || !timeStamp || !sign || !status
            || *sign != redeemSign(*code + "," + *timeStamp + "," + *status)) {
            ++state->badlySigned;
            return redeemJsonReply(R"({"status":"sign error"})");
        }
        // The chosen Answer shapes only the replies to checks; a validly signed notice always gets
        // this body.
        if (*status == "used") {
            return redeemJsonReply(R"({"status":"ok"})");
        }
        // The info texts of the tests need no JSON escapes.
        const std::string& info = state->info;
        switch (state->answer) {
        case Answer::Grant:
            return redeemJsonReply(R"({"status":"ok","info":")" + info + R"(","sign":")"
                + redeemSign(info + "," + *timeStamp) + R"("})");
        case Answer::CodeUsed:
            return redeemJsonReply(R"({"status":"code used"})");
        case Answer::BadSign:
            return redeemJsonReply(R"({"status":"ok","info":")" + info + R"(","sign":"12345"})");
        case Answer::OldTimeStamp: {
            // The hash mixes the last digits in weakly: the nearest time a
            // minute or more earlier whose signature differs.
            const std::string current = redeemSign(info + "," + *timeStamp);
            // Starts 60 seconds before the request's stamp and steps back one second at a time
            // until the signature differs. For example, with a stamp of 1000 the first try is 940;
            // if 940 signs the same as 1000, 939 is tried next, and so on.
            long long earlier = std::strtoll(timeStamp->c_str(), nullptr, 10) - 60;
            while (redeemSign(info + "," + std::to_string(earlier)) == current) {
                --earlier;
            }
            return redeemJsonReply(R"({"status":"ok","info":")" + info + R"(","sign":")"
                + redeemSign(info + "," + std::to_string(earlier)) + R"("})");
        }
        case Answer::NumberInfo:
            // The info goes in unquoted, so it must be a number's text for the reply to stay valid
            // JSON. The signature covers that same text.
            return redeemJsonReply(R"({"status":"ok","info":)" + info + R"(,"sign":")"
                + redeemSign(info + "," + *timeStamp) + R"("})");
        case Answer::Html:
            return redeemHtmlReply(200);
        case Answer::ServerError:
        // Stall builds no reply of its own and ends with the same 500 page as ServerError.
        case Answer::Stall:
            break;
        }
        return redeemHtmlReply(500);
    });
}

void RedeemEndpoints::answer(Answer answer, const std::string& info)
{
    {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->answer = answer;
        m_state->info = info;
    }
    if (answer == Answer::Stall) {
        m_server.hold(kPath);
    } else {
        m_server.release(kPath);
    }
}

std::optional<std::string> RedeemEndpoints::value(const RecordedRequest& request, const std::string& name)
{
    // The first parameter's name follows the path-like start of the query.
    if (request.query.rfind(kQueryStart, 0) != 0) {
        return std::nullopt;
    }
    // A copy with the prefix cut off lets queryValue parse the rest as an ordinary
    // "name=value&..." query.
    RecordedRequest rest = request;
    rest.query = request.query.substr(std::string(kQueryStart).size());
    return rest.queryValue(name);
}

std::vector<RecordedRequest> RedeemEndpoints::requests(bool notices) const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        const auto status = value(request, "status");
        // A request with no status parameter lands in neither list.
        if (status && (*status == "used") == notices) {
            found.push_back(request);
        }
    }
    return found;
}

std::vector<RecordedRequest> RedeemEndpoints::checks() const { return requests(false); }

std::vector<RecordedRequest> RedeemEndpoints::notices() const { return requests(true); }

int RedeemEndpoints::badlySignedRequests() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->badlySigned;
}

} // namespace velorin_test
