/*
 * Tests the piece data loader, which downloads one URL to a local file and tells its observers
 * once the file is there. Nothing is fetched before load(). A finished file tells its observer
 * once, and a second loader for the same URL finds the same file within load with no request.
 * Failed attempts are repeated at most three times, an error page is never saved as the file, and
 * all attempts of one download share the byte bound from fetchLimit(). settle() runs frames until
 * the file is present or downloading stops; CountingObserver counts successes and FailureObserver
 * counts failures.
 */
#include "sdk/common/PieceDataLoader.h"

#include "tests/sdk/SdkFixture.h"
#include "tests/support/CacheBound.h"
#include "tests/support/FileBytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace velorin_test;

namespace {

std::string fileText(const std::string& path)
{
    // The downloaded bytes as text, so file contents can be compared with the reply body.
    const std::vector<unsigned char> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

class CountingObserver : public PieceDataLoaderObserver {
public:
    void loaderDataExistAtLocal(PieceDataLoader* loader) override
    {
        ++told;
        last = loader;
    }

    int told = 0;
    PieceDataLoader* last = nullptr;
};

class FailureObserver : public PieceDataLoaderObserver {
public:
    void loaderDataExistAtLocal(PieceDataLoader*) override { }
    void loaderRequestFailed(PieceDataLoader*) override { ++failed; }

    int failed = 0;
};

class PieceDataLoaderTest : public SdkTest {
protected:
    // Frames until the loader holds the file or stops downloading.
    void settle(PieceDataLoader& loader)
    {
        // Stopping on either outcome keeps a failing case from running on; framesUntil failing its
        // bound fails the test.
        ASSERT_TRUE(framesUntil([&] { return loader.isDataExistAtLocal() || !loader.isDownloading(); }));
    }

    Reply file(const std::string& body)
    {
        Reply reply;
        reply.body = body;
        reply.contentType = "application/octet-stream";
        return reply;
    }
    static Reply failure(int status)
    {
        Reply reply;
        reply.status = status;
        reply.body = "<html>trouble</html>";
        reply.contentType = "text/html";
        return reply;
    }

    CountingObserver observer;
};

TEST_F(PieceDataLoaderTest, KnowsNothingBeforeItsFirstDownloadAndFetchesNothingUntilLoaded)
{
    server.reply("/thumb.png", file("PNGBYTES"));
    PieceDataLoader loader(server.url("/thumb.png"));
    loader.addObserver(&observer);
    EXPECT_TRUE(loader.localPath().empty());
    EXPECT_FALSE(loader.isDataExistAtLocal());
    // checkDataExistAtLocal is also false before any load, so nothing is assumed to be cached.
    EXPECT_FALSE(loader.checkDataExistAtLocal());
    frames(3);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(observer.told, 0);
}

TEST_F(PieceDataLoaderTest, ADownloadedFileIsReadableAtItsLocalPathAndASecondLoaderFindsItWithoutARequest)
{
    server.reply("/video.mp4", file("MOVIEDATA"));
    PieceDataLoader first(server.url("/video.mp4"));
    first.addObserver(&observer);
    first.load();
    settle(first);
    ASSERT_TRUE(first.isDataExistAtLocal());
    EXPECT_EQ(observer.told, 1);
    EXPECT_EQ(observer.last, &first);
    EXPECT_EQ(fileText(first.localPath()), "MOVIEDATA");
    ASSERT_EQ(server.requestsTo("/video.mp4").size(), 1u);

    CountingObserver second;
    PieceDataLoader again(server.url("/video.mp4"));
    again.addObserver(&second);
    again.load();
    // A second loader for the URL is told during load and is not downloading; the same local path
    // shows it reuses the first file.
    EXPECT_EQ(second.told, 1) << "a cached URL is told at once, inside load";
    EXPECT_FALSE(again.isDownloading());
    EXPECT_EQ(again.localPath(), first.localPath());
    frames(3);
    EXPECT_EQ(server.requestsTo("/video.mp4").size(), 1u);
}

TEST_F(PieceDataLoaderTest, FailedAttemptsAreRepeatedAtMostThreeTimes)
{
    struct Case {
        const char* name;
        int failuresBeforeSuccess; // 4: never succeeds
        size_t requests;
        bool present;
    };
    const Case cases[] = {
        { "first-try", 0, 1, true },
        { "third-try", 2, 3, true },
        { "last-try", 3, 4, true },
        { "never", 4, 4, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/attempts-") + c.name;
        for (int i = 0; i < c.failuresBeforeSuccess; ++i) {
            server.reply(path, failure(i % 2 ? 404 : 503));
        }
        if (c.failuresBeforeSuccess < 4) {
            server.reply(path, file("DATA"));
        }
        PieceDataLoader loader(server.url(path));
        CountingObserver told;
        loader.addObserver(&told);
        loader.load();
        settle(loader);
        // The extra frames show that no further attempt follows once the loader has settled.
        frames(5);
        EXPECT_EQ(server.requestsTo(path).size(), c.requests);
        EXPECT_EQ(loader.isDataExistAtLocal(), c.present);
        EXPECT_EQ(told.told, c.present ? 1 : 0);
        if (c.present) {
            EXPECT_EQ(fileText(loader.localPath()), "DATA") << "an error page never passes for the file";
        } else {
            EXPECT_TRUE(loader.localPath().empty());
        }
    }
}

// The attempts of one download share what one file may take: a reply
// refused for its size is not asked again, however it came (its length
// announced, or streamed without one), and error pages that use up the
// bound end the repeats early.
TEST_F(PieceDataLoaderTest, TheAttemptsOfADownloadFetchAtMostWhatOneFileMayTake)
{
    // The cache as a whole is bound to 256 KiB and one file to 64 KiB, which the next line checks.
    velorin_test::CacheBound bound(256u << 10);
    const std::size_t perFile = static_cast<std::size_t>(PieceDataLoader::fetchLimit());
    ASSERT_EQ(perFile, 64u << 10);
    struct Case {
        const char* name;
        Reply reply;
        std::size_t requests;
    };
    // Both bodies are 65537 bytes, one over the per-file bound; one is streamed without a length,
    // the other announces it, and either is refused after one request.
    Reply streamed = file(std::string(perFile + 1, 's'));
    streamed.chunked = true;
    Reply announced = file(std::string(perFile + 1, 'a'));
    Reply bigPage = failure(503);
    // The page is 65536 * 2 / 3 = 43690 bytes; the first attempt uses that, leaving 21846, so the
    // second request is cut short and no third is made.
    bigPage.body = std::string(perFile * 2 / 3, 'e'); // the repeat has a third left, too little for it
    const Case cases[] = {
        { "streamed-over-the-bound", streamed, 1 },
        { "announced-over-the-bound", announced, 1 },
        { "large-error-pages", bigPage, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = std::string("/bounded-") + c.name;
        server.reply(path, c.reply);
        PieceDataLoader loader(server.url(path));
        FailureObserver told;
        loader.addObserver(&told);
        loader.load();
        ASSERT_TRUE(framesUntil([&] { return told.failed == 1; }));
        frames(5);
        EXPECT_EQ(server.requestsTo(path).size(), c.requests);
        EXPECT_TRUE(loader.isFailed());
        EXPECT_FALSE(loader.isDataExistAtLocal());
    }
    // A file that comes with its head to no more than the bound is taken
    // whole, streamed or not.
    const std::size_t headBytes = 1024;
    // The body is 65536 - 1024 = 64512 bytes, leaving 1024 for the reply's head, so body and head
    // together stay within the bound and the file is kept whole.
    Reply atBound = file(std::string(perFile - headBytes, 'b'));
    atBound.chunked = true;
    server.reply("/at-bound", atBound);
    PieceDataLoader whole(server.url("/at-bound"));
    whole.load();
    settle(whole);
    ASSERT_TRUE(whole.isDataExistAtLocal());
    EXPECT_EQ(fileText(whole.localPath()).size(), perFile - headBytes);
}

TEST_F(PieceDataLoaderTest, ALoaderDestroyedMidDownloadTellsNoOne)
{
    // The request is held open while the loader is destroyed at the end of the block; after
    // release and five frames its observer has heard nothing.
    server.hold("/slow.png");
    {
        PieceDataLoader loader(server.url("/slow.png"));
        loader.addObserver(&observer);
        loader.load();
        ASSERT_TRUE(server.waitForRequests(1));
    }
    server.release("/slow.png");
    frames(5);
    EXPECT_EQ(observer.told, 0);
}

} // namespace
