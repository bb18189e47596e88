/*
 * Serves the goods shop on the loopback test server. One handler on kPath dispatches on the module
 * query value, checks the sign of the modules that carry one, and answers from a per-module reply
 * table; three fixed replies (PNG, JPEG, HTML) sit beside it. State is shared by pointer with the
 * handler, which runs on server threads, so each access takes its mutex. Row builders give tests
 * offer rows with their sign and history rows to publish; grab and lottery draws are built per
 * request unless a reply was set for them.
 */
#include "tests/support/GoodsShopEndpoints.h"

#include "tests/support/ServerFormats.h"

#include <json/writer.h>

namespace velorin_test {

namespace {

// A sign is the decimal text of the server's sign of a comma-joined string.
std::string signOf(const std::string& text) { return std::to_string(server::frSign(text)); }

Reply goodsJsonReply(const Json::Value& value)
{
    Reply reply;
    reply.body = GoodsShopEndpoints::compact(value);
    return reply;
}

Reply listReply(const std::vector<Json::Value>& rows)
{
    Json::Value body(Json::objectValue);
    body["status"] = "ok";
    body["info"] = Json::Value(Json::arrayValue);
    for (const Json::Value& row : rows) {
        body["info"].append(row);
    }
    return goodsJsonReply(body);
}

std::string value(const RecordedRequest& request, const char* key)
{
    // A missing query key reads as empty, so absent fields still enter the sign checks.
    return request.queryValue(key).value_or("");
}

} // namespace

GoodsShopEndpoints::GoodsShopEndpoints(TestServer& server)
    : m_server(server)
    , m_state(std::make_shared<State>())
{
    // Lists start empty and mail succeeds, so requests made before any publish still get a valid
    // answer.
    m_state->replies["goods_list"] = listReply({});
    m_state->replies["history_action"] = listReply({});
    Json::Value ok(Json::objectValue);
    ok["status"] = "ok";
    m_state->replies["send_mail"] = goodsJsonReply(ok);
    m_state->pictureUrl = server.url(kPngPath);
    // The lambda holds its own copy of the shared pointer, so the state lives as long as the
    // handler does.
    auto state = m_state;
    server.handle(kPath, [state](const RecordedRequest& request) { return answerFor(*state, request); });

    Reply png;
    png.body = server::pictureBytes(kPngColour, kPictureSide, true);
    png.contentType = "image/png";
    server.reply(kPngPath, png);
    Reply jpeg;
    jpeg.body = server::pictureBytes(kJpegColour, kPictureSide, false);
    jpeg.contentType = "image/jpeg";
    server.reply(kJpegPath, jpeg);
    Reply html;
    html.body = "<!DOCTYPE html><html><body>Offer ended</body></html>";
    html.contentType = "text/html";
    server.reply(kHtmlPath, html);
}

Reply GoodsShopEndpoints::answerFor(State& state, const RecordedRequest& request)
{
    const std::string module = value(request, "module");
    const std::string udid = value(request, "udid");
    const std::string time = value(request, "time_stamp");
    // Query values are read before locking; the lock covers the checks, the counter and the table
    // lookup.
    std::lock_guard<std::mutex> lock(state.mutex);
    bool signedWell = true;
    if (module == "history_action") {
        // The history sign joins time, udid and project id: time 100, udid u and projectid 7 sign
        // "100,u,7".
        signedWell = value(request, "sign") == signOf(time + "," + udid + "," + value(request, "projectid"));
    } else if (module == "grab_action" || module == "lottery_action") {
        const std::string event = value(request, "eventid");
        signedWell = value(request, "sign") == signOf(event + "," + udid + "," + time);
        // A draw module with a set reply falls through to the table; otherwise a win or fail body
        // is built from win and reason, with the event id in the prize fields.
        if (signedWell && !state.replies.count(module)) {
            Json::Value body(Json::objectValue);
            if (state.win) {
                body["status"] = "ok";
                body["detail_imageurl"] = state.pictureUrl;
                Json::Value& info = body["info"];
                info["eventid"] = event;
                info["ticket_number"] = "TK-" + event;
                info["infourl"] = "http://127.0.0.1:9/info/" + event;
                info["goods_name"] = "Prize of " + event;
                info["goods_description"] = "Show the ticket at the counter";
                info["ticket_url"] = "http://127.0.0.1:9/ticket/" + event;
            } else {
                body["status"] = "fail";
                body["info"] = state.reason;
            }
            return goodsJsonReply(body);
        }
    } else if (module == "send_mail") {
        signedWell = value(request, "sign") == signOf(udid + "," + value(request, "appid") + "," + time);
    }
    // Modules with no sign check, such as goods_list, go straight to the table.
    if (!signedWell) {
        ++state.badlySigned;
        Reply refused;
        refused.status = 403;
        refused.body = R"({"status":"error","info":"bad sign"})";
        return refused;
    }
    // Unknown modules get 404 with an empty JSON object.
    auto found = state.replies.find(module);
    if (found == state.replies.end()) {
        Reply missing;
        missing.status = 404;
        missing.body = "{}";
        return missing;
    }
    return found->second;
}

Json::Value GoodsShopEndpoints::offerRow(const Offer& offer) const
{
    Json::Value row(Json::objectValue);
    row["eventid"] = offer.eventid;
    // An empty image URL falls back to the served PNG.
    row["imageurl"] = offer.imageUrl.empty() ? m_server.url(kPngPath) : offer.imageUrl;
    row["Infotype"] = offer.infoType;
    row["Infovalue"] = offer.infoValue;
    row["title"] = offer.title;
    row["begintime"] = offer.beginTime;
    row["endtime"] = offer.endTime;
    // Cost and remain go out as text and into the sign, which joins event id, cost and remain:
    // event e, cost 30 and remain 5 sign "e,30,5".
    row["castcion"] = std::to_string(offer.cost);
    row["eventtype"] = offer.eventType;
    row["remainnum"] = std::to_string(offer.remain);
    row["active"] = offer.active;
    row["goods_name"] = offer.goodsName;
    row["sign"] = signOf(offer.eventid + "," + std::to_string(offer.cost) + "," + std::to_string(offer.remain));
    row["detail_imageurl"] = offer.detailImageUrl;
    row["action_limit"] = offer.actionLimit;
    return row;
}

Json::Value GoodsShopEndpoints::itemRow(const Item& item) const
{
    Json::Value row(Json::objectValue);
    row["id"] = item.id;
    row["imageurl"] = item.imageUrl.empty() ? m_server.url(kPngPath) : item.imageUrl;
    row["Infotype"] = item.infoType;
    row["Infovalue"] = item.infoValue;
    row["title"] = item.title;
    row["gottime"] = item.gotTime;
    row["castcion"] = item.cost;
    row["eventtype"] = "0";
    row["ticket_number"] = item.ticketNumber;
    row["infourl"] = "http://127.0.0.1:9/info/" + item.id;
    row["goods_name"] = item.goodsName;
    row["goods_description"] = "Show the ticket at the counter";
    row["ticket_url"] = "http://127.0.0.1:9/ticket/" + item.id;
    // Every history row points its detail image at the served JPEG.
    row["detail_imageurl"] = m_server.url(kJpegPath);
    return row;
}

void GoodsShopEndpoints::publishOffers(const std::vector<Json::Value>& rows) { answer("goods_list", listReply(rows)); }

void GoodsShopEndpoints::publishHistory(const std::vector<Json::Value>& rows)
{
    answer("history_action", listReply(rows));
}

void GoodsShopEndpoints::answerWins(bool win, const std::string& reason)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->win = win;
    m_state->reason = reason;
    // Dropping any set draw replies makes the next draws use the new win and reason.
    m_state->replies.erase("grab_action");
    m_state->replies.erase("lottery_action");
}

void GoodsShopEndpoints::answer(const std::string& module, const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->replies[module] = reply;
}

std::vector<RecordedRequest> GoodsShopEndpoints::requests(const std::string& module) const
{
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        // queryValue gives an optional; a request with no module compares unequal and is left out.
        if (request.queryValue("module") == module) {
            found.push_back(request);
        }
    }
    return found;
}

int GoodsShopEndpoints::badlySigned() const
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    return m_state->badlySigned;
}

std::string GoodsShopEndpoints::compact(const Json::Value& value)
{
    Json::StreamWriterBuilder builder;
    // An empty indentation writes the JSON without line breaks.
    builder["indentation"] = "";
    return Json::writeString(builder, value);
}

} // namespace velorin_test
