/*
 * Fakes the info list on the test server with one handler registered on kPath. That handler
 * answers 404 to queries that are not the list, a 500 error page while failNext's count lasts, and
 * otherwise the reply last served. The serve methods replace that reply under the state's mutex,
 * which the handler also takes because it runs on the server's threads. Pictures are plain replies
 * at their own paths, and the request lists and counts are filtered from the server's record.
 */
#include "tests/support/InfoListEndpoints.h"

#include "tests/support/CarouselEndpoints.h"

#include <json/writer.h>

namespace velorin_test {

namespace {

bool isInfoListQuery(const RecordedRequest& request)
{
    const std::string start = InfoListEndpoints::kQueryStart;
    // The query must begin with kQueryStart and then either end or go on with '&': "m=info" and
    // "m=info&device=x" match, "m=information" does not.
    return request.query.rfind(start, 0) == 0 && (request.query.size() == start.size() || request.query[start.size()] == '&');
}

Json::Value infoListColour(int red, int green, int blue)
{
    Json::Value value(Json::objectValue);
    value["Red"] = red;
    value["Green"] = green;
    value["Blue"] = blue;
    return value;
}

} // namespace

InfoListEndpoints::InfoListEndpoints(TestServer& server)
    : m_server(server)
    , m_state(std::make_shared<State>())
{
    m_state->reply.body = "[]";
    // The lambda holds its own copy of the shared pointer, so the state lives as long as the
    // server keeps the handler, even after this object is gone.
    auto state = m_state;
    server.handle(kPath, [state](const RecordedRequest& request) {
        if (!isInfoListQuery(request)) {
            Reply none;
            none.status = 404;
            return none;
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        // Each failing request takes one from the count, so failNext(2) makes the next two list
        // requests answer 500 and the third gets the served reply. A zero or negative count fails
        // nothing.
        if (state->failures > 0) {
            --state->failures;
            Reply failure;
            failure.status = 500;
            failure.body = htmlPage();
            failure.contentType = "text/html";
            return failure;
        }
        return state->reply;
    });
}

void InfoListEndpoints::serveRows(const Json::Value& rows)
{
    Json::StreamWriterBuilder writer;
    // An empty indentation writes the rows without line breaks.
    writer["indentation"] = "";
    serveBody(Json::writeString(writer, rows));
}

void InfoListEndpoints::serveReply(const Reply& reply)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->reply = reply;
}

void InfoListEndpoints::serveBody(const std::string& body, int status, const std::string& contentType)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    serveReply(reply);
}

void InfoListEndpoints::failNext(int count)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->failures = count;
}

Json::Value InfoListEndpoints::row(const std::string& adID, const std::string& title, const std::string& messageDate) const
{
    Json::Value row(Json::objectValue);
    row["cellType"] = "1";
    row["imageURL"] = pictureURL(adID);
    row["title"] = title;
    row["summary"] = "Summary of " + title;
    row["touchAction"] = "openURLOutside";
    row["actionParameter"] = "https://news.example.com/" + adID;
    row["popUpRect"] = "{{0,0},{0,0}}";
    row["sortIndex"] = "1";
    row["titleColor"] = infoListColour(255, 255, 255);
    row["messageColor"] = infoListColour(200, 200, 40);
    row["adID"] = adID;
    // An empty date leaves the key out, so tests can serve rows that have no date.
    if (!messageDate.empty()) {
        row["messageDate"] = messageDate;
    }
    return row;
}

std::vector<RecordedRequest> InfoListEndpoints::requests() const
{
    std::vector<RecordedRequest> lists;
    for (const RecordedRequest& request : m_server.requestsTo(kPath)) {
        if (isInfoListQuery(request)) {
            lists.push_back(request);
        }
    }
    return lists;
}

std::optional<std::string> InfoListEndpoints::value(const RecordedRequest& request, const std::string& name)
{
    return request.queryValue(name);
}

std::string InfoListEndpoints::servePicture(const std::string& name, const Rgba& colour)
{
    return servePictureBytes(name, carouselPngBytes(kPictureWidth, kPictureHeight, colour));
}

std::string InfoListEndpoints::servePictureBytes(const std::string& name, const std::string& bytes)
{
    Reply picture;
    picture.body = bytes;
    picture.contentType = "image/png";
    m_server.reply(picturePath(name), picture);
    return pictureURL(name);
}

std::size_t InfoListEndpoints::pictureRequestCount(const std::string& name) const
{
    const std::string prefix = name.empty() ? std::string("/pictures/") : picturePath(name);
    std::size_t count = 0;
    for (const RecordedRequest& request : m_server.requests()) {
        // The comparison adds 1 or 0. With no name, every path under "/pictures/" counts, served
        // or not; with a name, only the exact path counts.
        count += name.empty() ? request.path.rfind(prefix, 0) == 0 : request.path == prefix;
    }
    return count;
}

std::string InfoListEndpoints::htmlPage()
{
    return "<!DOCTYPE html><html><head><title>500 Internal Server Error</title></head>"
           "<body><h1>Internal Server Error</h1></body></html>";
}

} // namespace velorin_test
