/*
 * Emulates the cross-promotion server on a test server. One path's query picks among version,
 * status, list, install-reward and payment answers, and separate per-name icon paths serve
 * pictures. All answers sit in one mutex-guarded Answers object that each handler holds by shared
 * pointer, so the setters can change replies while requests come in. Reward requests must carry a
 * sign over appid, udid and advertiserid; badly signed ones get 403 and are counted. A sign is the
 * decimal text of server::moreGamesSign over comma-joined fields.
 */
#include "tests/support/CrossPromotionEndpoints.h"

#include "tests/support/ServerFormats.h"

#include <json/writer.h>

namespace velorin_test {

namespace {

    std::string crossPromotionSign(const std::string& text)
    {
        return std::to_string(server::moreGamesSign(text));
    }

    Reply plainReply(const std::string& body)
    {
        Reply reply;
        reply.body = body;
        reply.contentType = "text/plain";
        return reply;
    }

    Reply refusal()
    {
        Reply reply = plainReply("bad sign");
        reply.status = 403;
        return reply;
    }

    // The request's "sign" over "appid,udid,advertiserid" holds.
    bool rewardRequestSigned(const RecordedRequest& request)
    {
        const auto appid = request.queryValue("appid");
        const auto udid = request.queryValue("udid");
        const auto advertiser = request.queryValue("advertiserid");
        const auto sign = request.queryValue("sign");
        // All four parameters must be present. For appid "7", udid "u" and advertiserid "9", sign
        // must equal the decimal sign of "7,u,9".
        return appid && udid && advertiser && sign
            && *sign == crossPromotionSign(*appid + "," + *udid + "," + *advertiser);
    }

} // namespace

CrossPromotionEndpoints::CrossPromotionEndpoints(TestServer& server)
    : m_server(server)
    , m_answers(std::make_shared<Answers>())
{
    // These are the answers before any setter runs: version and status "1" as plain text, an empty
    // ad list, and a payment result of "1".
    m_answers->version = plainReply("1");
    m_answers->status = plainReply("1");
    Json::Value empty(Json::objectValue);
    empty["adlist"] = Json::Value(Json::arrayValue);
    m_answers->list.body = compact(empty);
    m_answers->payment.body = R"({"result":"1"})";
    auto answers = m_answers;
    // Builds a handler that copies one Answers member under the lock, chosen by pointer-to-member,
    // so the three fixed answers share one shape.
    auto fixed = [answers](Reply Answers::*member) {
        return [answers, member](const RecordedRequest&) {
            std::lock_guard<std::mutex> lock(answers->mutex);
            return (*answers).*member;
        };
    };
    server.handleQuery(kPath, "m=Applist&a=getVersion&", fixed(&Answers::version));
    server.handleQuery(kPath, "m=Applist&a=getStatus&", fixed(&Answers::status));
    server.handleQuery(kPath, "m=Applist&a=get&", fixed(&Answers::list));
    server.handleQuery(kPath, "m=Reward&a=isreward&", [answers](const RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        if (!rewardRequestSigned(request)) {
            ++answers->badlySigned;
            return refusal();
        }
        // A whole reply stored by answerInstall(Reply) takes precedence over the rewarded text,
        // but only after the sign check passes.
        if (answers->install) {
            return *answers->install;
        }
        std::string rewarded = answers->rewarded;
        // Every matching advertiser override is applied in order, so the last one added for an
        // advertiser wins. The reply then signs appid, udid and the rewarded text, with a missing
        // value counting as empty.
        for (const auto& [advertiser, answer] : answers->rewardedFor) {
            if (request.queryValue("advertiserid") == advertiser) {
                rewarded = answer;
            }
        }
        Json::Value reply;
        reply["rewarded"] = rewarded;
        reply["sign"] = crossPromotionSign(request.queryValue("appid").value_or("") + ","
            + request.queryValue("udid").value_or("") + "," + rewarded);
        Reply signedReply;
        signedReply.body = compact(reply);
        return signedReply;
    });
    server.handleQuery(kPath, "m=Reward&a=reward&", [answers](const RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        if (!rewardRequestSigned(request)) {
            ++answers->badlySigned;
            return refusal();
        }
        return answers->payment;
    });
}

std::string CrossPromotionEndpoints::baseUrl() const { return m_server.url(kPath); }

std::string CrossPromotionEndpoints::iconUrl(const std::string& name) const
{
    return m_server.url(std::string(kIconPath) + name);
}

void CrossPromotionEndpoints::serveIcon(const std::string& name)
{
    Reply png;
    png.body = server::pictureBytes(kIconColour, kIconSide, true);
    png.contentType = "image/png";
    serveIcon(name, png);
}

void CrossPromotionEndpoints::serveIcon(const std::string& name, const Reply& reply)
{
    {
        std::lock_guard<std::mutex> lock(m_answers->mutex);
        // The handler reads the map on each request, so it returns whatever reply was stored last
        // for that name.
        m_answers->icons[name] = reply;
    }
    auto answers = m_answers;
    m_server.handle(std::string(kIconPath) + name, [answers, name](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(answers->mutex);
        return answers->icons[name];
    });
}

Json::Value CrossPromotionEndpoints::game(const Game& game)
{
    Json::Value entry;
    entry["appid"] = game.appid;
    entry["appname"] = game.appname;
    entry["pos"] = game.pos;
    entry["appimg"] = game.appimg;
    entry["directlink"] = game.directlink;
    entry["rate"] = game.rate;
    entry["description"] = game.description;
    entry["rewardcoins"] = game.rewardcoins;
    entry["price"] = game.price;
    entry["currency"] = game.currency;
    // The game's sign covers appid, currency, pos and price in that order, for example
    // "5,USD,2,0.99".
    entry["sign"] = crossPromotionSign(game.appid + "," + game.currency + "," + game.pos + "," + game.price);
    return entry;
}

Json::Value CrossPromotionEndpoints::appinfo(const std::string& appid, const std::string& incentive,
    const std::string& currencyname, const std::string& currencyrate)
{
    Json::Value info;
    info["appid"] = appid;
    info["incentive"] = incentive;
    info["currencyname"] = currencyname;
    info["currencyrate"] = currencyrate;
    // Here the signed order is incentive, appid, currencyrate.
    info["sign"] = crossPromotionSign(incentive + "," + appid + "," + currencyrate);
    return info;
}

std::string CrossPromotionEndpoints::compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    // Empty indentation writes the JSON on one line with no pretty-printing.
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

void CrossPromotionEndpoints::answerVersion(const std::string& version)
{
    answerVersion(plainReply(version));
}

void CrossPromotionEndpoints::answerVersion(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->version = reply;
}

void CrossPromotionEndpoints::answerStatus(const std::string& status) { answerStatus(plainReply(status)); }

void CrossPromotionEndpoints::answerStatus(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->status = reply;
}

void CrossPromotionEndpoints::answerList(const Json::Value& list)
{
    Reply reply;
    reply.body = compact(list);
    answerList(reply);
}

void CrossPromotionEndpoints::answerList(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->list = reply;
}

void CrossPromotionEndpoints::answerInstall(const std::string& rewarded)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    // Drops any whole reply set earlier, so the signed rewarded answer is served again.
    m_answers->install.reset();
    m_answers->rewarded = rewarded;
}

void CrossPromotionEndpoints::answerInstallFor(const std::string& advertiser, const std::string& rewarded)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    // Overrides only accumulate; nothing in these endpoints removes one.
    m_answers->rewardedFor.emplace_back(advertiser, rewarded);
}

void CrossPromotionEndpoints::answerInstall(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    // Until answerInstall(string) resets it, every correctly signed install query returns this
    // reply unchanged.
    m_answers->install = std::make_unique<Reply>(reply);
}

void CrossPromotionEndpoints::answerPayment(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    m_answers->payment = reply;
}

std::vector<RecordedRequest> CrossPromotionEndpoints::requests(const std::string& action) const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        // Requests are picked by an exact match on the "a" parameter, so "get" matches the list
        // query but not getVersion or getStatus.
        if (request.queryValue("a") == action) {
            found.push_back(request);
        }
    }
    return found;
}

int CrossPromotionEndpoints::badlySignedRequests() const
{
    std::lock_guard<std::mutex> lock(m_answers->mutex);
    return m_answers->badlySigned;
}

} // namespace velorin_test
