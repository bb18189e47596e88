// The ad carousel's server side for tests: an ad list at kListPath naming,
// for each ad, a thumbnail (a PNG of one colour) and a
// video file on the same server, plus the kinds of bad reply a list can be.
#pragma once

#include "tests/support/HeadlessGL.h"
#include "tests/support/TestServer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

struct CarouselAd {
    std::string id;
    int sortIndex = 0;
    Rgba colour { 200, 40, 40, 255 };
    std::string title;
    std::string link = "https://ads.example.com/landing";
    std::string touchAction = "openURLOutside";
    bool downloadOverCellular = true;
};

// An ad with the other members at their defaults.
CarouselAd carouselAd(const std::string& id, int sortIndex);

class CarouselEndpoints {
public:
    static constexpr const char* kListPath = "/carousel/list.json";
    static constexpr int kThumbWidth = 200;
    static constexpr int kThumbHeight = 150;

    // The list path answers 404 until a list is served.
    explicit CarouselEndpoints(TestServer& server);

    // The list and every ad's two files.
    void serve(const std::vector<CarouselAd>& ads);
    // Only the list, for tests that serve (or hold) the files themselves.
    void serveList(const std::vector<CarouselAd>& ads);
    void serveFiles(const CarouselAd& ad);
    // From now on the list path answers with this body instead.
    void serveListBody(const std::string& body, const std::string& contentType = "application/json", int status = 200);

    std::string listURL() const { return m_server.url(kListPath); }
    static std::string thumbnailPath(const std::string& id) { return "/carousel/" + id + ".png"; }
    static std::string videoPath(const std::string& id) { return "/carousel/" + id + ".mp4"; }
    // The list's JSON text.
    std::string listJson(const std::vector<CarouselAd>& ads) const;
    // An error page such as a misconfigured server sends.
    static std::string htmlPage();

private:
    TestServer& m_server;
    struct ListReply {
        std::mutex mutex;
        Reply reply;
    };
    std::shared_ptr<ListReply> m_list = std::make_shared<ListReply>();
};

// PNG file bytes of a picture of one colour.
std::string carouselPngBytes(int width, int height, const Rgba& colour);

} // namespace velorin_test
