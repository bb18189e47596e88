/*
 * Tests the offline report queue against a local test server. Reports saved to the store are
 * re-sent one a second, oldest first, and each row is deleted once any answer arrives, until only
 * the running session's row is left. step() runs one frame and, if that frame started a send,
 * delivers the answer before returning, so pacing is measured in frames alone, at the 60 frames a
 * second the gaps assume. relaunch() drops the shared queue, so the next queue() call rebuilds it
 * from what the store holds.
 */
#include "sdk/common/SSSqliteManager.h"
#include "sdk/common/TessimoOffLine.h"

#include "sdk/ads/TMBasicData.h"
#include "engine2d/platform/AppFolders.h"
#include "tests/sdk/SdkFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace velorin_test;

namespace {

class OfflineQueueTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // Both routes answer with a default reply, so event and session sends complete; single
        // tests add routes where they need other answers.
        server.reply("/evt/", Reply {});
        server.reply("/ses/", Reply {});
    }

    // Fetched afresh on each call rather than kept, because relaunch() replaces the shared queue
    // and a held reference would point at the dropped one.
    TessimoOffLine& queue() { return TessimoOffLine::shareTessimoOffLine(); }
    SSSqliteManager& store() { return SSSqliteManager::shareSqliteManager(); }

    // A new launch: the queue is made again from what the store holds.
    void relaunch() { TessimoOffLine::purgeShared(); }

    // One frame; a send it started is answered before the next frame, so
    // the queue's pace is counted in frames alone.
    void step()
    {
        frame();
        // Waiting only when a send is in flight keeps an answer from spanning frames, so a send
        // started in frame n is done before frame n+1.
        if (queue().isInFlight()) {
            ASSERT_TRUE(deliverUntil([this] { return !queue().isInFlight(); }));
        }
    }
    // Frames until the server has seen count requests; the number of
    // frames it took, or -1 after a bound of simulated minutes.
    int stepUntilRequests(std::size_t count)
    {
        // The bound is 60 * 60 * 5 = 18000 frames, five simulated minutes at 60 frames a second;
        // the count starts at each call, so a second call measures the gap since the first.
        for (int frames = 1; frames < 60 * 60 * 5; ++frames) {
            step();
            if (server.requests().size() >= count) {
                return frames;
            }
        }
        return -1;
    }
    void stepFor(int count)
    {
        for (int i = 0; i < count; ++i) {
            step();
        }
    }

    // The n parameter names each report, so tests can read the order of sends back with
    // queryValue("n").
    std::string evt(const std::string& name) { return server.url("/evt/?n=" + name); }
};

TEST_F(OfflineQueueTest, AFirstLaunchWithNothingStoredStopsAtTheFirstTick)
{
    // Sending starts before the session row exists, and the count of 1 is that row alone; 70
    // frames, over a second, show the timer stops with nothing sent.
    queue().sendOffLine();
    queue().saveSession(server.url("/ses/?fr=1"));
    EXPECT_EQ(queue().offLineRecordCount(), 1u);
    stepFor(70);
    EXPECT_FALSE(queue().isSending());
    EXPECT_TRUE(server.requests().empty()) << "the running session's row is never sent";
    EXPECT_EQ(queue().getOffLineCount(), 1u);
}

TEST_F(OfflineQueueTest, StoredReportsGoOutOneASecondOldestFirstAndLeaveTheStore)
{
    queue().saveOffLine(evt("first"), R"({"n":"first"})");
    queue().saveOffLine(evt("second"), "");
    relaunch();
    EXPECT_EQ(queue().offLineRecordCount(), 2u) << "the count is read from the store";
    queue().saveSession(server.url("/ses/?fr=2"));
    queue().sendOffLine();

    // After the first answer the store still holds the second report and the session row, hence a
    // count of 2.
    int first = stepUntilRequests(1);
    ASSERT_GT(first, 0);
    EXPECT_EQ(queue().getOffLineCount(), 2u) << "the first row is deleted after its answer";
    // The gap is counted from the return of the first call: about 60 frames, one second, within 55
    // to 65.
    int gap = stepUntilRequests(2);
    EXPECT_GE(gap, 55) << "one send a second";
    EXPECT_LE(gap, 65);
    stepFor(70);
    EXPECT_FALSE(queue().isSending());
    EXPECT_EQ(queue().getOffLineCount(), 1u);
    EXPECT_EQ(queue().offLineRecordCount(), 1u);

    std::vector<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2u);
    // A report saved with a body goes as POST carrying it; one saved with an empty body goes as
    // GET.
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, R"({"n":"first"})");
    EXPECT_EQ(sent[0].queryValue("n"), "first");
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].body, "");
    EXPECT_EQ(sent[1].queryValue("n"), "second");
}

// The re-sends are the run loop's: they go on while the window lacks the
// focus, the director paused and no frame drawn.
TEST_F(OfflineQueueTest, StoredReportsGoOutWhileNoFrameRuns)
{
    queue().saveOffLine(evt("first"), "");
    queue().saveOffLine(evt("second"), "");
    queue().sendOffLine();
    // With the director paused no frame is drawn, so each runLoopFor(1.05), just over one second,
    // must make the run loop send one report by itself.
    director->pause();
    for (std::size_t sent = 1; sent <= 2; ++sent) {
        runLoopFor(1.05);
        ASSERT_TRUE(server.waitForRequests(sent)) << sent;
        ASSERT_TRUE(deliverUntil([this] { return !queue().isInFlight(); }));
    }
    director->resume();
    EXPECT_EQ(server.requests()[1].queryValue("n"), "second");
    EXPECT_EQ(queue().getOffLineCount(), 0u);
}

TEST_F(OfflineQueueTest, AnyCompletedAnswerCountsAsDeliveredEvenAServerError)
{
    Reply trouble;
    trouble.status = 500;
    trouble.body = "<html>busy</html>";
    server.reply("/busy/", trouble);
    // The route answers 500 with an HTML page, yet the row is removed; the count of 1 left is the
    // session row.
    queue().saveOffLine(server.url("/busy/"), "x=1");
    queue().saveSession(server.url("/ses/"));
    queue().sendOffLine();
    ASSERT_GT(stepUntilRequests(1), 0);
    EXPECT_EQ(queue().getOffLineCount(), 1u);
}

TEST_F(OfflineQueueTest, AtMostSixtySendsGoBetweenTwoSessionUpdates)
{
    // Seventy reports; 60 * 75 = 4500 frames is 75 seconds, time enough for all of them at one a
    // second, so stopping at 60 comes from the cap and not from time.
    for (int i = 0; i < 70; ++i) {
        queue().saveOffLine(evt(std::to_string(i)), "");
    }
    queue().saveSession(server.url("/ses/"));
    queue().sendOffLine();
    stepFor(60 * 75);
    EXPECT_EQ(server.requests().size(), 60u);
    EXPECT_TRUE(queue().isSending()) << "idle, not stopped";
    // Updating the session lifts the cap; 900 more frames, 15 seconds, let the remaining 10 out.
    queue().updateSession(server.url("/ses/?to=9"));
    stepFor(60 * 15);
    EXPECT_EQ(server.requests().size(), 70u);
    EXPECT_FALSE(queue().isSending());
    // SelectBut(0) excludes no existing row, and the one row left is the session row.
    std::optional<EventRecord> session = store().SelectBut(0);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->url, server.url("/ses/?to=9")) << "the update rewrote the session row";
}

TEST_F(OfflineQueueTest, AFailedSendWaitsForTheNetworkToComeBackThenGoesOut)
{
    // TMBasicData is made after the variable is set, so its "net" parameter follows the variable
    // from then on.
    ScopedEnv network("VELORIN_SETTING_NetworkStatus", "wifi");
    // The parameters watch the network from here on.
    TMBasicData::shareTMBasicData();
    Reply late;
    late.delayMs = 1500;
    // Replies registered on one route are used in turn: the first answer comes 1500 ms late, past
    // the 0.3 s timeout, and the retry gets the prompt second one.
    server.reply("/late/", late);
    server.reply("/late/", Reply {});
    queue().setPRequestTimeout(0.3);
    queue().saveOffLine(server.url("/late/"), "n=1");
    queue().saveSession(server.url("/ses/"));
    queue().sendOffLine();
    ASSERT_GT(stepUntilRequests(1), 0);
    EXPECT_FALSE(queue().isSending()) << "a failure stops the timer";
    EXPECT_EQ(queue().getOffLineCount(), 2u) << "the row stays";
    // 120 frames, two seconds, without a second request: after a failure only a change of network
    // restarts the sends.
    stepFor(120);
    EXPECT_EQ(server.requests().size(), 1u);

    // Going unreachable sets "net" to "0"; coming back to wifi sets it to "1" and the stored row
    // goes out.
    setenv("VELORIN_SETTING_NetworkStatus", "none", 1);
    stepFor(120);
    EXPECT_EQ(TMBasicData::shareTMBasicData().parameter("net"), "0");
    EXPECT_EQ(server.requests().size(), 1u) << "nothing goes while unreachable";
    setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
    ASSERT_GT(stepUntilRequests(2), 0);
    EXPECT_EQ(TMBasicData::shareTMBasicData().parameter("net"), "1");
    EXPECT_EQ(queue().getOffLineCount(), 1u) << "the retried report was delivered";
}

TEST_F(OfflineQueueTest, ReportsSurviveARestartAndKeepTheirTextExactly)
{
    // The URL and body carry single quotes, double quotes, a semicolon and SQL text, and must come
    // back from the store unchanged after a relaunch.
    const std::string url = server.url("/evt/?n=O'Brien\"; drop table EventRecord;--");
    const std::string body = R"({"n":"it's \"quoted\"","v":"a'b"})";
    std::int64_t id = queue().saveOffLine(url, body);
    EXPECT_GT(id, 0);
    // An empty URL is refused with id 0, so the count after relaunch is 1, not 2.
    EXPECT_EQ(queue().saveOffLine("", "ignored"), 0) << "no address, nothing stored";
    relaunch();
    EXPECT_EQ(queue().offLineRecordCount(), 1u);
    std::optional<EventRecord> row = store().SelectBut(0);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, id);
    EXPECT_EQ(row->url, url);
    EXPECT_EQ(row->postData, body);
    // SelectBut(id) skips the row with that id, and with only one row it finds nothing.
    EXPECT_FALSE(store().SelectBut(id)) << "the only row is excluded";
}

TEST_F(OfflineQueueTest, TheCountFollowsTheStoreWhenTheStoreCannotBeWritten)
{
    // A folder where the file should be: nothing can be opened there.
    std::filesystem::create_directories(SSSqliteManager::path());
    ReportLog log;
    EXPECT_EQ(queue().saveOffLine(evt("lost"), "x"), 0);
    queue().saveSession(server.url("/ses/"));
    EXPECT_EQ(queue().offLineRecordCount(), 0u);
    EXPECT_EQ(queue().getOffLineCount(), 0u);
    EXPECT_FALSE(log.lines().empty());
    EXPECT_NE(log.text().find("record.db"), std::string::npos) << log.text();
    queue().sendOffLine();
    stepFor(70);
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(queue().isSending());

    // Once the folder is gone a save succeeds without a relaunch, so the store is opened again on
    // the next use.
    std::filesystem::remove_all(SSSqliteManager::path());
    EXPECT_GT(queue().saveOffLine(evt("kept"), "x"), 0);
    EXPECT_EQ(queue().offLineRecordCount(), 1u);
}

TEST_F(OfflineQueueTest, ACorruptStoreIsMovedAsideAndAFreshOneTakesReports)
{
    engine2d::AppFolders::makePath(engine2d::AppFolders::documents());
    // A plain text file, padded with 4096 bytes, stands at the database path: the queue moves it
    // aside under a name holding ".unreadable-" and starts an empty store.
    std::ofstream(SSSqliteManager::path(), std::ios::binary) << "this is no database at all, just text" << std::string(4096, 'x');
    ReportLog log;
    EXPECT_EQ(queue().getOffLineCount(), 0u);
    EXPECT_GT(queue().saveOffLine(evt("after"), ""), 0);
    EXPECT_EQ(queue().getOffLineCount(), 1u);
    bool movedAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(engine2d::AppFolders::documents())) {
        movedAside |= entry.path().filename().string().find(".unreadable-") != std::string::npos;
    }
    EXPECT_TRUE(movedAside);
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(OfflineQueueTest, AReportThatCouldNeverBeSentIsDroppedAndDoesNotHoldUpTheRest)
{
    // A file URL can never be sent: it is dropped with one log line and the next report goes
    // first; the count of 1 left is the session row.
    queue().saveOffLine("file:///etc/passwd", "");
    queue().saveOffLine(evt("after"), "");
    queue().saveSession(server.url("/ses/"));
    ReportLog log;
    queue().sendOffLine();
    ASSERT_GT(stepUntilRequests(1), 0);
    EXPECT_EQ(server.requests()[0].queryValue("n"), "after");
    EXPECT_EQ(queue().getOffLineCount(), 1u);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

} // namespace
