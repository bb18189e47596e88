// The game server's info list on a loopback test server: GET
// "/api/index.php?m=info&device=..&version=..&appid=..&lang=.." answers the
// rows a test serves (a JSON array, or any raw reply), and pictures for the
// rows are served under "/pictures/<name>.png". Requests are recorded and
// counted; the next few list requests can be made to fail.
#pragma once

#include "tests/support/HeadlessGL.h"
#include "tests/support/TestServer.h"

#include <json/value.h>

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velorin_test {

class InfoListEndpoints {
public:
    static constexpr const char* kPath = "/api/index.php";
    static constexpr const char* kQueryStart = "m=info";
    static constexpr int kPictureWidth = 64;
    static constexpr int kPictureHeight = 48;

    // Until rows are served the list answers an empty array.
    explicit InfoListEndpoints(TestServer& server);

    // The base address to name as the game server (no "/" at its end).
    std::string baseURL() const { return m_server.url(); }

    // From now on the list answers with the JSON text of rows (normally an
    // array of row objects; any value, for replies of the wrong kind).
    void serveRows(const Json::Value& rows);
    // From now on a raw reply, for error pages and cut bodies.
    void serveReply(const Reply& reply);
    void serveBody(const std::string& body, int status = 200, const std::string& contentType = "application/json");
    // The next count list requests answer 500 with an error page; later ones
    // answer what is served again.
    void failNext(int count);

    // A row with every key the server sends, its picture at pictureURL(adID)
    // (served or not: see servePicture). Colours are {"Red","Green","Blue"}.
    Json::Value row(const std::string& adID, const std::string& title = "News",
        const std::string& messageDate = "") const;

    // The list requests that reached the endpoint, in order.
    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const { return requests().size(); }
    // A list request's query parameter, decoded.
    static std::optional<std::string> value(const RecordedRequest& request, const std::string& name);

    // A PNG of one colour at "/pictures/<name>.png"; returns its address.
    std::string servePicture(const std::string& name, const Rgba& colour = { 30, 160, 220, 255 });
    // Bytes the test made (a picture of its own, or a broken one) there.
    std::string servePictureBytes(const std::string& name, const std::string& bytes);
    static std::string picturePath(const std::string& name) { return "/pictures/" + name + ".png"; }
    std::string pictureURL(const std::string& name) const { return m_server.url(picturePath(name)); }
    // Requests for that picture so far; for all pictures with no name.
    std::size_t pictureRequestCount(const std::string& name = "") const;

    static std::string htmlPage();

private:
    struct State {
        std::mutex mutex;
        Reply reply;
        int failures = 0;
    };

    TestServer& m_server;
    // Shared with the server's handler, which runs on its threads.
    std::shared_ptr<State> m_state;
};

} // namespace velorin_test
