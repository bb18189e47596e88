/*
 * Registers one handler for the reward-confirmation path that checks each request's signature
 * under a lock and answers either 403 or the stored reply. Tests swap that reply with answer or
 * answerRecords and read the counters afterwards. The handler holds its own copy of the shared_ptr
 * to Answers, so the block stays alive while the server runs the handler on its threads.
 */
#include "tests/support/PointfuncEndpoint.h"

#include "tests/support/ServerFormats.h"

#include <json/value.h>
#include <json/writer.h>

namespace velorin_test {

namespace {

bool pointfuncSignatureHolds(const RecordedRequest& request)
{
    const auto function = request.queryValue("m");
    const auto udid = request.queryValue("udid");
    const auto version = request.queryValue("app_version");
    const auto timeStamp = request.queryValue("time_stamp");
    const auto sign = request.queryValue("sign");
    // The function must be exactly "pointfunc" and all four other parameters present; any missing
    // one counts as a bad signature.
    if (function != "pointfunc" || !udid || !version || !timeStamp || !sign) {
        return false;
    }
    return *sign == std::to_string(server::frSign(*udid + "," + *version + "," + *timeStamp));
}

Json::Value pointfuncRecord(const PointfuncEndpoint::Record& record)
{
    Json::Value value(Json::objectValue);
    value["reward_id"] = record.rewardId;
    value["time_stamp"] = record.timeStamp;
    value["reward_amount"] = record.amount;
    const std::int32_t sign = server::frSign(record.rewardId + "," + record.timeStamp + "," + record.amount);
    // XOR with 1 flips the lowest bit, so a bad record's sign always differs from the valid
    // signature while keeping the same format.
    value["sign"] = std::to_string(record.badSign ? sign ^ 1 : sign);
    return value;
}

std::string compactJson(const Json::Value& value)
{
    Json::StreamWriterBuilder writer;
    // An empty indentation makes the writer emit compact JSON with no line breaks.
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

} // namespace

PointfuncEndpoint::PointfuncEndpoint(TestServer& server)
    : m_server(server)
    , m_answers(std::make_shared<Answers>())
{
    // Until a test calls answer or answerRecords, a correctly signed request gets the default
    // reply with an empty JSON list.
    m_answers->reply.body = "[]";
    auto answers = m_answers;
    server.handle(kPath, [answers](const RecordedRequest& request) {
        // One lock covers both counters and the reply, so answer cannot change the reply while the
        // handler copies it.
        std::lock_guard<std::mutex> lock(answers->mutex);
        if (!pointfuncSignatureHolds(request)) {
            ++answers->badlySigned;
            Reply refused;
            refused.status = 403;
            refused.contentType = "text/plain";
            refused.body = "bad sign";
            return refused;
        }
        ++answers->signedRequests;
        return answers->reply;
    });
}

std::string PointfuncEndpoint::recordJson(const Record& record) { return compactJson(pointfuncRecord(record)); }

std::string PointfuncEndpoint::listJson(const std::vector<Record>& records)
{
    Json::Value list(Json::arrayValue);
    for (const Record& record : records) {
        list.append(pointfuncRecord(record));
    }
    return compactJson(list);
}

void PointfuncEndpoint::answerRecords(const std::vector<Record>& records)
{
    Reply reply;
    reply.body = listJson(records);
    answer(reply);
}

void PointfuncEndpoint::answer(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->reply = reply;
}

std::vector<RecordedRequest> PointfuncEndpoint::requests() const { return m_server.requestsTo(kPath); }

int PointfuncEndpoint::signedRequests() const
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    return m_answers->signedRequests;
}

int PointfuncEndpoint::badlySignedRequests() const
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    return m_answers->badlySigned;
}

} // namespace velorin_test
