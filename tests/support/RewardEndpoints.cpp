/*
 * Registers handlers for the token report and the reward request, both reading one shared Answers
 * block under its mutex, and a fixed "ok" reply for the failure report. Only the token report is
 * checked: each one is counted as signed or badly signed. The reward path returns whatever reply a
 * test last set with answerReward.
 */
#include "tests/support/RewardEndpoints.h"

#include "tests/support/ServerFormats.h"

namespace velorin_test {

namespace {

bool signatureHolds(const RecordedRequest& request)
{
    const auto udid = request.queryValue("udid");
    const auto token = request.queryValue("tockenid");
    const auto timestamp = request.queryValue("timestamp");
    const auto sign = request.queryValue("sign");
    // A missing parameter counts as a failed signature, the same as a wrong one.
    if (!udid || !token || !timestamp || !sign) {
        return false;
    }
    return *sign == std::to_string(server::frSign(*udid + "," + *token + "," + *timestamp));
}

} // namespace

RewardEndpoints::RewardEndpoints(TestServer& server)
    : m_server(server)
    , m_answers(std::make_shared<Answers>())
{
    // Until answerReward is called, every reward request gets 404.
    m_answers->reward.status = 404;
    auto answers = m_answers;
    server.handle(kTokenPath, [answers](const RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        Reply reply;
        reply.contentType = "text/plain";
        // The token body, "0" unless changed, goes only with a valid signature; a failing one gets
        // 403 and "bad sign".
        if (signatureHolds(request)) {
            ++answers->signedReports;
            reply.body = answers->tokenBody;
        } else {
            ++answers->badlySigned;
            reply.status = 403;
            reply.body = "bad sign";
        }
        return reply;
    });
    server.handle(kRewardPath, [answers](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->reward;
    });
    Reply ok;
    ok.body = "ok";
    ok.contentType = "text/plain";
    // The failure report gets a fixed reply rather than a handler, so this class offers no way to
    // change its answer.
    server.reply(kFailurePath, ok);
}

void RewardEndpoints::answerToken(const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->tokenBody = body;
}

void RewardEndpoints::answerReward(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->reward = reply;
}

int RewardEndpoints::signedTokenReports() const
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    return m_answers->signedReports;
}

int RewardEndpoints::badlySignedTokenReports() const
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    return m_answers->badlySigned;
}

std::vector<RecordedRequest> RewardEndpoints::tokenReports() const { return m_server.requestsTo(kTokenPath); }

std::vector<RecordedRequest> RewardEndpoints::rewardRequests() const { return m_server.requestsTo(kRewardPath); }

std::vector<RecordedRequest> RewardEndpoints::failureReports() const
{
    return m_server.requestsTo(kFailurePath);
}

} // namespace velorin_test
