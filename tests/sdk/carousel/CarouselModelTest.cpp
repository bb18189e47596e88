#include "sdk/carousel/UIInfiniteAdCircleViewModel.h"

#include "engine2d/platform/DownloadCache.h"
#include "sdk/common/PieceDataLoader.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/CacheBound.h"
#include "tests/support/CarouselEndpoints.h"
#include "tests/support/RawServer.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace velorin_test;

namespace {

class RefreshCounter : public UIInfiniteAdCircleViewModelObserver {
public:
    void viewModelDataRefreshed(UIInfiniteAdCircleViewModel*) override { ++refreshed; }
    int refreshed = 0;
};

std::vector<std::string> availableIds(const UIInfiniteAdCircleViewModel& model)
{
    std::vector<std::string> ids;
    for (const auto& cell : model.availableCells()) {
        ids.push_back(cell->adID());
    }
    return ids;
}

class CarouselModelTest : public SdkTest {
protected:
    std::size_t fileRequests() const
    {
        std::size_t count = 0;
        for (const RecordedRequest& request : server.requests()) {
            count += request.path != CarouselEndpoints::kListPath;
        }
        return count;
    }

    // The ad's thumbnail, and its video as the test gives it.
    void serveFiles(const std::string& id, Reply video)
    {
        Reply thumbnail;
        thumbnail.body = "PNG:" + id;
        thumbnail.contentType = "image/png";
        server.reply(CarouselEndpoints::thumbnailPath(id), thumbnail);
        video.contentType = "video/mp4";
        server.reply(CarouselEndpoints::videoPath(id), video);
    }

    ScopedEnv wifi { "VELORIN_SETTING_NetworkStatus", "wifi" };
    CarouselEndpoints endpoints { server };
    RefreshCounter counter;
};

TEST_F(CarouselModelTest, AdsBecomeAvailableInSortOrderWhateverOrderTheirFilesArriveIn)
{
    const std::vector<CarouselAd> ads = { carouselAd("c", 3), carouselAd("a", 1), carouselAd("b", 2) };
    const std::vector<std::vector<std::string>> arrivals
        = { { "c", "a", "b" }, { "a", "b", "c" }, { "b", "c", "a" } };
    // Room for the three ads under way at once, each file at the most a
    // download fetches, and for what the thumbnails of the rounds before
    // took of the day.
    CacheBound room(3 * 2 * engine2d::HttpRequest::kMaxFileBytes + (1u << 20));
    for (const auto& arrival : arrivals) {
        SCOPED_TRACE(arrival[0] + arrival[1] + arrival[2]);
        TestServer own;
        CarouselEndpoints served(own);
        served.serve(ads);
        for (const CarouselAd& ad : ads) {
            own.hold(CarouselEndpoints::thumbnailPath(ad.id));
        }
        UIInfiniteAdCircleViewModel model(served.listURL());
        RefreshCounter told;
        model.addObserver(&told);
        model.loadData();
        ASSERT_TRUE(framesUntil([&] { return own.requestsTo(CarouselEndpoints::thumbnailPath("a")).size() == 1
                                          && own.requestsTo(CarouselEndpoints::thumbnailPath("b")).size() == 1
                                          && own.requestsTo(CarouselEndpoints::thumbnailPath("c")).size() == 1; }));
        std::size_t expected = 0;
        for (const std::string& id : arrival) {
            own.release(CarouselEndpoints::thumbnailPath(id));
            ++expected;
            ASSERT_TRUE(framesUntil([&] { return model.availableCells().size() == expected; }));
        }
        EXPECT_EQ(availableIds(model), (std::vector<std::string> { "a", "b", "c" }));
        EXPECT_EQ(told.refreshed, 3);
        EXPECT_TRUE(model.dataRefreshed());
    }
}

TEST_F(CarouselModelTest, CellularDownloadsOnlyTheAdsThatAllowIt)
{
    struct Case {
        const char* network;
        bool allowsCellular;
        bool downloads;
    };
    const Case cases[] = {
        { "cellular", false, false },
        { "cellular", true, true },
        { "wifi", false, true },
        { "wifi", true, true },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + (c.allowsCellular ? " allowed" : " not allowed"));
        ScopedEnv network("VELORIN_SETTING_NetworkStatus", c.network);
        CarouselAd ad = carouselAd("net" + std::to_string(n++), 1);
        ad.downloadOverCellular = c.allowsCellular;
        endpoints.serve({ ad });
        UIInfiniteAdCircleViewModel model(endpoints.listURL());
        model.loadData();
        ASSERT_TRUE(framesUntil([&] { return !model.isDownloading(); }));
        ASSERT_EQ(model.cellModels().size(), 1u);
        if (c.downloads) {
            ASSERT_TRUE(framesUntil([&] { return model.availableCells().size() == 1; }));
        } else {
            frames(10);
            EXPECT_TRUE(model.availableCells().empty());
            EXPECT_TRUE(server.requestsTo(CarouselEndpoints::videoPath(ad.id)).empty());
            EXPECT_TRUE(server.requestsTo(CarouselEndpoints::thumbnailPath(ad.id)).empty());
        }
    }
}

TEST_F(CarouselModelTest, FilesAlreadyCachedMakeTheAdReadyDuringLoadWithoutARequest)
{
    const CarouselAd ad = carouselAd("cached", 1);
    endpoints.serve({ ad });
    {
        UIInfiniteAdCircleViewModel first(endpoints.listURL());
        first.loadData();
        ASSERT_TRUE(framesUntil([&] { return first.availableCells().size() == 1; }));
    }
    const std::size_t before = fileRequests();
    UIInfiniteAdCircleViewModel model(endpoints.listURL());
    model.addObserver(&counter);
    Json::Value list;
    list.append(Json::Value(Json::objectValue));
    list[0]["imageURL"] = server.url(CarouselEndpoints::thumbnailPath(ad.id));
    list[0]["videoURL"] = server.url(CarouselEndpoints::videoPath(ad.id));
    model.loadCellModelsFromArray(list);
    EXPECT_EQ(model.availableCells().size(), 1u) << "ready inside the call";
    EXPECT_EQ(counter.refreshed, 1);
    frames(5);
    EXPECT_EQ(fileRequests(), before);
}

// A list longer than the download cache keeps fetches, in list order, the
// ads that fit, at the first launch only: the next launch finds them cached
// and fetches nothing, where fetching them all would push each other out of
// the cache and fetch them all again at every launch.
TEST_F(CarouselModelTest, ALongListFetchesNoMoreThanTheDownloadCacheKeeps)
{
    const std::uint64_t keeps = 256u << 10;
    CacheBound bound(keeps);
    ASSERT_EQ(PieceDataLoader::fetchLimit(), keeps / 4);
    const std::size_t videoBytes = 48u << 10;
    std::vector<CarouselAd> ads;
    for (int i = 0; i < 12; ++i) {
        ads.push_back(carouselAd("long" + std::to_string(i), i));
    }
    endpoints.serveList(ads);
    for (const CarouselAd& ad : ads) {
        Reply video;
        video.body = std::string(videoBytes, 'v');
        serveFiles(ad.id, video);
    }
    // Two ads under way fill the cache at the most each file may fetch: the
    // first two start, the third once both are on the device (their files
    // and the third's most fit), the fourth never.
    const std::vector<std::string> kept = { "long0", "long1", "long2" };
    for (const char* launch : { "first launch", "second launch" }) {
        SCOPED_TRACE(launch);
        const std::size_t before = fileRequests();
        ReportLog log;
        UIInfiniteAdCircleViewModel model(endpoints.listURL());
        model.loadData();
        ASSERT_TRUE(framesUntil([&] { return log.text().find("9 ads are not fetched") != std::string::npos; }))
            << log.text();
        EXPECT_EQ(availableIds(model), kept);
        const std::size_t fetched = fileRequests() - before;
        EXPECT_EQ(fetched, launch == std::string("first launch") ? 2 * kept.size() : 0u);
        EXPECT_LE(fetched / 2 * videoBytes, keeps);
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

// An ad whose file cannot be had gives its room in the cache to the next.
TEST_F(CarouselModelTest, AnAdWhoseDownloadFailsLetsTheNextBeFetched)
{
    CacheBound bound(256u << 10);
    const std::vector<CarouselAd> ads
        = { carouselAd("gone0", 0), carouselAd("gone1", 1), carouselAd("here2", 2), carouselAd("here3", 3) };
    // The first two ads' files are not served: the server answers 404.
    endpoints.serveList(ads);
    endpoints.serveFiles(ads[2]);
    endpoints.serveFiles(ads[3]);
    ReportLog log;
    UIInfiniteAdCircleViewModel model(endpoints.listURL());
    model.loadData();
    ASSERT_TRUE(framesUntil([&] { return model.availableCells().size() == 2; })) << log.text();
    EXPECT_EQ(availableIds(model), (std::vector<std::string> { "here2", "here3" }));
}

// The day the failure record counts in, fixed for one test and put back.
class FixedNow {
public:
    explicit FixedNow(std::time_t seconds) { AdDownloadFailures::setNow(seconds); }
    ~FixedNow() { AdDownloadFailures::setNow(0); }
    FixedNow(const FixedNow&) = delete;
    FixedNow& operator=(const FixedNow&) = delete;
};

// Files that cannot be had: two videos streamed without a length past what
// a file may take, and one the server fails every time. Each costs one
// refused reply (or four small error pages) at the first launch, nothing at
// a later launch that day, and is asked again the next day; the ads that
// can be had are fetched and kept all along.
TEST_F(CarouselModelTest, AFailedFileCostsOneRefusedReplyAndIsAskedAgainOnlyTheNextDay)
{
    const std::uint64_t keeps = 256u << 10;
    CacheBound bound(keeps);
    const std::uint64_t perFile = PieceDataLoader::fetchLimit();
    ASSERT_EQ(perFile, keeps / 4);
    const std::time_t noon = 1'800'000'000; // 08:00 UTC: an hour on is the same day in every zone
    FixedNow day(noon);
    const std::vector<CarouselAd> ads = { carouselAd("huge0", 0), carouselAd("huge1", 1),
        carouselAd("broken2", 2), carouselAd("fine3", 3), carouselAd("fine4", 4), carouselAd("fine5", 5) };
    endpoints.serveList(ads);
    std::map<std::string, std::size_t> served; // body bytes each request to a path costs
    for (const CarouselAd& ad : ads) {
        Reply thumbnail;
        thumbnail.body = "PNG:" + ad.id;
        thumbnail.contentType = "image/png";
        server.reply(CarouselEndpoints::thumbnailPath(ad.id), thumbnail);
        Reply video;
        video.contentType = "video/mp4";
        if (ad.id.rfind("huge", 0) == 0) {
            video.body = std::string(static_cast<std::size_t>(2 * perFile + 5), 'h');
            video.chunked = true;
        } else if (ad.id.rfind("broken", 0) == 0) {
            video.status = 503;
            video.body = CarouselEndpoints::htmlPage();
        } else {
            video.body = std::string(16u << 10, 'v');
        }
        server.reply(CarouselEndpoints::videoPath(ad.id), video);
        served[CarouselEndpoints::thumbnailPath(ad.id)] = thumbnail.body.size();
        served[CarouselEndpoints::videoPath(ad.id)] = video.body.size();
    }
    const auto asked
        = [&](const std::string& id) { return server.requestsTo(CarouselEndpoints::videoPath(id)).size(); };
    // The list is in and no file is under way: a failure starts the next
    // ad, and a failed attempt its repeat, before it is told.
    const auto settled = [](const UIInfiniteAdCircleViewModel& model) {
        return !model.isDownloading() && !model.cellModels().empty()
            && std::none_of(model.cellModels().begin(), model.cellModels().end(),
                [](const auto& cell) { return cell->isDownloading(); });
    };
    const std::vector<std::string> kept = { "fine3", "fine4", "fine5" };
    struct Launch {
        const char* name;
        std::time_t now;
        std::size_t hugeAsked; // each oversized video, in all launches so far
        std::size_t brokenAsked;
        const char* reported;
    };
    const Launch launches[] = {
        { "first launch", noon, 1, 4, "refused for its size and not asked again" },
        { "same day", noon + 3600, 1, 4, "3 ads are not fetched again today" },
        { "next day", noon + 24 * 3600, 2, 8, "refused for its size and not asked again" },
    };
    for (const Launch& launch : launches) {
        SCOPED_TRACE(launch.name);
        AdDownloadFailures::setNow(launch.now);
        const std::size_t before = server.requests().size();
        ReportLog log;
        UIInfiniteAdCircleViewModel model(endpoints.listURL());
        model.loadData();
        ASSERT_TRUE(framesUntil([&] { return settled(model); })) << log.text();
        frames(5);
        EXPECT_EQ(availableIds(model), kept);
        EXPECT_EQ(asked("huge0"), launch.hugeAsked);
        EXPECT_EQ(asked("huge1"), launch.hugeAsked);
        EXPECT_EQ(asked("broken2"), launch.brokenAsked);
        EXPECT_EQ(asked("fine3") + asked("fine4") + asked("fine5"), 3u) << "kept files are fetched once";
        std::uint64_t bytes = 0;
        const std::vector<RecordedRequest> requests = server.requests();
        for (std::size_t i = before; i < requests.size(); ++i) {
            bytes += requests[i].path == CarouselEndpoints::kListPath ? 0 : served[requests[i].path];
        }
        EXPECT_LE(bytes, keeps + 2 * (2 * perFile + 5)) << "the cache's room and one refused reply per file";
        EXPECT_NE(log.text().find(launch.reported), std::string::npos) << log.text();
    }
}

// Every video cut short late: each costs most of what a file may take, so
// that one file's bound, times the list, would pass the cache's room many
// times over. The launches of one day together take no more than the
// cache keeps, the record counts what they took, and a file cut short is
// said as cut short, also when its repeat is refused for what was left.
TEST_F(CarouselModelTest, TheDaysDownloadsTakeNoMoreThanTheCacheKeepsInAll)
{
    const std::uint64_t keeps = 256u << 10;
    CacheBound bound(keeps);
    const std::size_t perFile = static_cast<std::size_t>(PieceDataLoader::fetchLimit());
    FixedNow day(1'800'000'000);
    std::vector<CarouselAd> ads;
    for (int i = 0; i < 8; ++i) {
        ads.push_back(carouselAd("cut" + std::to_string(i), i));
    }
    endpoints.serveList(ads);
    for (const CarouselAd& ad : ads) {
        Reply video;
        video.body = std::string(perFile * 15 / 16, 'v');
        video.truncateAfter = perFile * 13 / 16;
        serveFiles(ad.id, video);
    }
    std::uint64_t taken = 0;
    std::string said;
    for (const char* launch : { "first launch", "same day" }) {
        SCOPED_TRACE(launch);
        ReportLog log;
        UIInfiniteAdCircleViewModel model(endpoints.listURL());
        model.loadData();
        ASSERT_TRUE(framesUntil([&] {
            return log.text().find("ads are not fetched") != std::string::npos
                || (!model.cellModels().empty()
                    && std::none_of(model.cellModels().begin(), model.cellModels().end(),
                        [](const auto& cell) { return cell->isDownloading(); }));
        })) << log.text();
        for (const auto& cell : model.cellModels()) {
            taken += cell->imageLoader()->fetchedBytes() + cell->videoLoader()->fetchedBytes();
        }
        said += log.text();
    }
    EXPECT_GT(taken, keeps / 2) << "files were fetched";
    EXPECT_LE(taken, keeps);
    EXPECT_EQ(AdDownloadFailures().bytesToday(), taken);
    EXPECT_NE(said.find("the reply was cut short"), std::string::npos) << said;
    EXPECT_EQ(said.find("refused for its size"), std::string::npos) << said;
}

// Only a failure that cost bytes (a head counts), or a reply refused for
// its size, keeps its file from the later launches of the day: a connection
// that failed before any byte costs nothing to try again.
TEST_F(CarouselModelTest, AFailureIsRememberedForTheDayOnlyWhenItTookBytesOrWasRefusedForItsSize)
{
    CacheBound bound(256u << 10);
    const std::size_t perFile = static_cast<std::size_t>(PieceDataLoader::fetchLimit());
    FixedNow day(1'800'000'000);
    velorin_test::RawServer silent(""); // hangs up without a byte
    enum class Served { kNoReply, kCut, kLarge, kLargeHeads };
    struct Case {
        const char* id;
        Served served;
        std::size_t sent; // of a body cut short
        std::size_t attempts; // at a launch that asks
        bool remembered;
    };
    // A reply cut short is repeated; one refused for its size is not.
    const std::size_t all = 1 + PieceDataLoader::kMaxRepeats;
    const Case cases[] = {
        { "noreply", Served::kNoReply, 0, all, false },
        { "headonly", Served::kCut, 0, all, true },
        { "somebytes", Served::kCut, 100, all, true },
        { "toolarge", Served::kLarge, 0, 1, true },
        // Redirects without a body whose heads together pass the bound.
        { "largeheads", Served::kLargeHeads, 0, 1, true },
    };
    std::vector<CarouselAd> ads;
    for (const Case& c : cases) {
        ads.push_back(carouselAd(c.id, static_cast<int>(ads.size())));
        Reply video;
        if (c.served == Served::kCut) {
            video.body = std::string(1000, 'v');
            video.truncateAfter = c.sent;
        } else if (c.served == Served::kLarge) {
            video.body = std::string(perFile + 1, 'v');
        } else if (c.served == Served::kLargeHeads) {
            const std::string hop = "/carousel/" + std::string(c.id) + ".hop";
            video.status = 302;
            video.headers = { { "Location", hop }, { "X-Pad", std::string(perFile / 3, 'p') } };
            server.reply(hop, video);
        }
        serveFiles(c.id, video);
    }
    std::string list = endpoints.listJson(ads);
    const std::string noReply = server.url(CarouselEndpoints::videoPath("noreply"));
    list.replace(list.find(noReply), noReply.size(), silent.url("/noreply.mp4"));
    endpoints.serveListBody(list);
    for (int launch = 0; launch < 2; ++launch) {
        UIInfiniteAdCircleViewModel model(endpoints.listURL());
        model.loadData();
        ASSERT_TRUE(framesUntil([&] {
            return model.cellModels().size() == ads.size()
                && std::none_of(model.cellModels().begin(), model.cellModels().end(),
                    [](const auto& cell) { return cell->isDownloading(); });
        }));
        frames(3);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const std::size_t asked = c.served == Served::kNoReply
            ? silent.answered()
            : server.requestsTo(CarouselEndpoints::videoPath(c.id)).size();
        EXPECT_EQ(asked, c.remembered ? c.attempts : 2 * c.attempts);
    }
}

// With the day's room nearly used, an ad starts with little for each file,
// and a file larger is refused: it would be refused again at every later
// launch that day, so it is remembered as the other failures are.
TEST_F(CarouselModelTest, AFileRefusedForWantOfTheDaysRoomIsNotAskedAgainThatDay)
{
    const std::uint64_t keeps = 256u << 10;
    CacheBound bound(keeps);
    FixedNow day(1'800'000'000);
    AdDownloadFailures().addBytes(keeps - (8u << 10));
    std::vector<CarouselAd> ads;
    for (int i = 0; i < 3; ++i) {
        ads.push_back(carouselAd("late" + std::to_string(i), i));
        Reply video;
        video.body = std::string(16u << 10, 'v');
        serveFiles(ads.back().id, video);
    }
    endpoints.serveList(ads);
    const auto videosAsked = [&] {
        std::size_t asked = 0;
        for (const CarouselAd& ad : ads) {
            asked += server.requestsTo(CarouselEndpoints::videoPath(ad.id)).size();
        }
        return asked;
    };
    {
        ReportLog log;
        UIInfiniteAdCircleViewModel model(endpoints.listURL());
        model.loadData();
        ASSERT_TRUE(framesUntil([&] {
            return videosAsked() == ads.size()
                && std::none_of(model.cellModels().begin(), model.cellModels().end(),
                    [](const auto& cell) { return cell->isDownloading(); });
        })) << log.text();
        EXPECT_NE(log.text().find("bytes were left for the download"), std::string::npos) << log.text();
    }
    ReportLog log;
    UIInfiniteAdCircleViewModel later(endpoints.listURL());
    later.loadData();
    ASSERT_TRUE(framesUntil([&] { return !later.isDownloading(); }));
    frames(5);
    EXPECT_EQ(videosAsked(), ads.size());
    EXPECT_EQ(log.lines(),
        std::vector<std::string> {
            "ad carousel: 3 ads are not fetched again today: a file of each failed earlier today" });
}

// Where the day's record cannot be written, a later launch could not hold
// the day's bound: nothing is fetched, and one line says why.
TEST_F(CarouselModelTest, WhereTheDaysRecordCannotBeWrittenNothingIsFetched)
{
    FixedNow day(1'800'000'000);
    std::filesystem::create_directories(AdDownloadFailures::path() + "/inside");
    std::vector<CarouselAd> ads;
    for (int i = 0; i < 4; ++i) {
        ads.push_back(carouselAd("blocked" + std::to_string(i), i));
    }
    endpoints.serve(ads);
    ReportLog log;
    UIInfiniteAdCircleViewModel model(endpoints.listURL());
    model.loadData();
    ASSERT_TRUE(framesUntil([&] { return !model.isDownloading(); }));
    frames(5);
    EXPECT_EQ(fileRequests(), 0u);
    EXPECT_TRUE(model.availableCells().empty());
    const std::vector<std::string> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u) << log.text();
    EXPECT_NE(lines[0].find("is not a readable file"), std::string::npos) << log.text();
    EXPECT_NE(lines[1].find("cannot write the record"), std::string::npos) << log.text();
}

// Downloads that end because their ad goes (the run ends, or a new list
// leaves it out) count what they took for the day, as those that finish do.
TEST_F(CarouselModelTest, DownloadsCancelledWithTheirAdCountWhatTheyTook)
{
    FixedNow day(1'800'000'000);
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: video/mp4\r\nContent-Length: 100000\r\n\r\n";
    const std::size_t sent = 40000;
    velorin_test::RawServer stalled(head + std::string(sent, 'v'), velorin_test::RawServer::ThenStall {});
    for (const bool runEnds : { true, false }) {
        SCOPED_TRACE(runEnds ? "the run ends" : "a new list leaves it out");
        const std::uint64_t before = AdDownloadFailures().bytesToday();
        auto model = std::make_unique<UIInfiniteAdCircleViewModel>(endpoints.listURL());
        Json::Value list(Json::arrayValue);
        Json::Value& entry = list.append(Json::Value(Json::objectValue));
        const std::string name = runEnds ? "/end" : "/left";
        entry["imageURL"] = stalled.url(name + ".png");
        entry["videoURL"] = stalled.url(name + ".mp4");
        model->loadCellModelsFromArray(list);
        ASSERT_EQ(model->cellModels().size(), 1u);
        const PieceDataLoader* image = model->cellModels()[0]->imageLoader();
        const PieceDataLoader* video = model->cellModels()[0]->videoLoader();
        const std::uint64_t each = head.size() + sent;
        const auto bothTook = [&] { return image->fetchedBytes() == each && video->fetchedBytes() == each; };
        ASSERT_TRUE(framesUntil(bothTook))
            << image->fetchedBytes() << " and " << video->fetchedBytes() << " of " << each << " bytes";
        if (runEnds) {
            model.reset();
        } else {
            model->loadCellModelsFromArray(Json::Value(Json::arrayValue));
        }
        EXPECT_EQ(AdDownloadFailures().bytesToday() - before, 2 * each);
    }
}

TEST_F(CarouselModelTest, ASecondLoadWaitsForTheFirstAndAFailedLoadCanBeRepeated)
{
    endpoints.serveListBody(CarouselEndpoints::htmlPage(), "text/html", 503);
    server.hold(CarouselEndpoints::kListPath);
    UIInfiniteAdCircleViewModel model(endpoints.listURL());
    model.loadData();
    model.loadData();
    ASSERT_TRUE(server.waitForRequests(1));
    frames(3);
    EXPECT_EQ(server.requestsTo(CarouselEndpoints::kListPath).size(), 1u);
    ReportLog log;
    server.release(CarouselEndpoints::kListPath);
    ASSERT_TRUE(framesUntil([&] { return !model.isDownloading(); }));
    EXPECT_TRUE(model.cellModels().empty());
    EXPECT_FALSE(log.lines().empty()) << "an unreadable list is reported";

    endpoints.serve({ carouselAd("later", 1) });
    model.loadData();
    ASSERT_TRUE(framesUntil([&] { return model.availableCells().size() == 1; }));
    EXPECT_EQ(server.requestsTo(CarouselEndpoints::kListPath).size(), 2u);
}

TEST_F(CarouselModelTest, BadListsLeaveTheAdsAsTheyWereAndBadEntriesAreSkippedWithALine)
{
    endpoints.serve({ carouselAd("kept", 1) });
    UIInfiniteAdCircleViewModel model(endpoints.listURL());
    model.loadData();
    ASSERT_TRUE(framesUntil([&] { return model.availableCells().size() == 1; }));

    struct Case {
        const char* name;
        std::string body;
        bool keepsOldList;
        std::size_t models; // of a new list
        const char* reported;
    };
    std::string many = "[";
    for (int i = 0; i < 70; ++i) {
        many += std::string(i ? "," : "") + R"({"imageURL":")" + server.url("/m.png") + R"(","videoURL":")"
            + server.url("/m.mp4") + R"(","sortIndex":)" + std::to_string(i) + "}";
    }
    many += "]";
    const std::string good = R"({"imageURL":")" + server.url("/g.png") + R"(","videoURL":")" + server.url("/g.mp4")
        + R"(","title":7,"adID":["x"],"sortIndex":{"n":1},"shouldDownloadUse3G":null})";
    const Case cases[] = {
        { "an object", R"({"list":[]})", true, 0, "not an array" },
        { "an html page", CarouselEndpoints::htmlPage(), true, 0, "carousel" },
        { "entries of other kinds", "[1,\"text\",null,[]," + good + "]", false, 1, "not objects" },
        { "entries without files", R"([{"imageURL":"file:///etc/passwd","videoURL":"x"},{"title":"t"}])", false,
            0, "no http(s) thumbnail" },
        { "too many entries", many, false, UIInfiniteAdCircleViewModel::kMaxEntries, "skipped" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endpoints.serveListBody(c.body);
        ReportLog log;
        model.loadData();
        ASSERT_TRUE(framesUntil([&] { return !model.isDownloading(); }));
        if (c.keepsOldList) {
            ASSERT_EQ(model.cellModels().size(), 1u);
            EXPECT_EQ(model.cellModels()[0]->adID(), "kept");
        } else {
            EXPECT_EQ(model.cellModels().size(), c.models);
        }
        EXPECT_NE(log.text().find(c.reported), std::string::npos) << log.text();
        EXPECT_EQ(availableIds(model), std::vector<std::string> { "kept" }) << "available ads are never taken away";
    }
}

TEST_F(CarouselModelTest, EntryValuesOfOtherKindsReadAsEmpty)
{
    Json::Value entry(Json::objectValue);
    entry["imageURL"] = 12;
    entry["title"] = Json::Value(Json::arrayValue);
    entry["adID"] = true;
    entry["shouldDownloadUse3G"] = "YES";
    entry["sortIndex"] = " 42abc";
    UIInfiniteAdCircleCellModel model(entry);
    EXPECT_EQ(model.thumbImageURL(), "");
    EXPECT_EQ(model.title(), "");
    EXPECT_EQ(model.adID(), "");
    EXPECT_TRUE(model.shouldDownloadUse3G());
    EXPECT_EQ(model.sortIndex(), 42);
    const struct {
        Json::Value value;
        bool flag;
    } flags[] = { { "0", false }, { "no", false }, { 1, true }, { 0.0, false }, { "true", true }, { Json::Value(), false } };
    for (const auto& f : flags) {
        Json::Value info(Json::objectValue);
        info["shouldDownloadUse3G"] = f.value;
        EXPECT_EQ(UIInfiniteAdCircleCellModel(info).shouldDownloadUse3G(), f.flag) << f.value.toStyledString();
    }
}

} // namespace
