/*
 * Builds the ad carousel's test server side: a list JSON made from CarouselAd values, plus a
 * one-colour PNG thumbnail and a placeholder video body for each ad, all registered on a
 * TestServer. The list reply lives in a shared, mutex-guarded slot that the server's handler
 * reads. This lets serveList and serveListBody replace it while requests arrive. Files are
 * registered as fixed replies, one pair per ad id.
 */
#include "tests/support/CarouselEndpoints.h"

#include "engine2d/platform/ImageCodec.h"
#include "tests/support/FileBytes.h"

#include <json/value.h>
#include <json/writer.h>

#include <atomic>
#include <filesystem>
#include <unistd.h>

namespace velorin_test {

std::string carouselPngBytes(int width, int height, const Rgba& colour)
{
    // Combined with the process id, this counter gives each call its own temporary file name, so
    // concurrent calls and separate test processes never share a PNG path.
    static std::atomic<int> counter { 0 };
    const std::vector<unsigned char> pixel = { colour.r, colour.g, colour.b, colour.a };
    std::vector<unsigned char> rgba;
    rgba.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), pixel.begin(), pixel.end());
    }
    const std::filesystem::path path = std::filesystem::temp_directory_path()
        / ("velorin-carousel-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".png");
    std::string bytes;
    // The PNG is encoded through a file and read back. If encoding fails the result is the empty
    // string, and the file is removed either way with errors ignored.
    if (engine2d::ImageCodec::encodePng(path.string(), width, height, rgba.data())) {
        const std::vector<unsigned char> data = readFile(path.string());
        bytes.assign(data.begin(), data.end());
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    return bytes;
}

CarouselAd carouselAd(const std::string& id, int sortIndex)
{
    CarouselAd ad;
    ad.id = id;
    ad.sortIndex = sortIndex;
    return ad;
}

std::string CarouselEndpoints::listJson(const std::vector<CarouselAd>& ads) const
{
    Json::Value list(Json::arrayValue);
    for (const CarouselAd& ad : ads) {
        Json::Value entry(Json::objectValue);
        entry["imageURL"] = m_server.url(thumbnailPath(ad.id));
        entry["videoURL"] = m_server.url(videoPath(ad.id));
        entry["touchAction"] = ad.touchAction;
        entry["actionParameter"] = ad.link;
        // Servers send it as text or as a number.
        entry["sortIndex"] = ad.sortIndex % 2 ? Json::Value(std::to_string(ad.sortIndex)) : Json::Value(ad.sortIndex);
        entry["shouldDownloadUse3G"] = ad.downloadOverCellular ? "1" : "0";
        entry["title"] = ad.title;
        entry["adID"] = ad.id;
        list.append(entry);
    }
    Json::StreamWriterBuilder writer;
    return Json::writeString(writer, list);
}

void CarouselEndpoints::serveList(const std::vector<CarouselAd>& ads) { serveListBody(listJson(ads)); }

CarouselEndpoints::CarouselEndpoints(TestServer& server)
    : m_server(server)
{
    m_list->reply.status = 404;
    // The handler holds its own shared pointer to the slot, so the slot outlives this object if
    // the server still calls the handler. The lock keeps a reply from being read half-written.
    std::shared_ptr<ListReply> list = m_list;
    m_server.handle(kListPath, [list](const RecordedRequest&) {
        std::lock_guard<std::mutex> lock(list->mutex);
        return list->reply;
    });
}

void CarouselEndpoints::serveListBody(const std::string& body, const std::string& contentType, int status)
{
    std::lock_guard<std::mutex> lock(m_list->mutex);
    m_list->reply.status = status;
    m_list->reply.body = body;
    m_list->reply.contentType = contentType;
}

void CarouselEndpoints::serveFiles(const CarouselAd& ad)
{
    Reply thumbnail;
    thumbnail.body = carouselPngBytes(kThumbWidth, kThumbHeight, ad.colour);
    thumbnail.contentType = "image/png";
    m_server.reply(thumbnailPath(ad.id), thumbnail);
    Reply video;
    video.body = "VIDEO:" + ad.id;
    video.contentType = "video/mp4";
    m_server.reply(videoPath(ad.id), video);
}

void CarouselEndpoints::serve(const std::vector<CarouselAd>& ads)
{
    serveList(ads);
    for (const CarouselAd& ad : ads) {
        serveFiles(ad);
    }
}

std::string CarouselEndpoints::htmlPage()
{
    return "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1></body></html>";
}

} // namespace velorin_test
