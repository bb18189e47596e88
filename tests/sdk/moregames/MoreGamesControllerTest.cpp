/*
 * Tests the more-games controller against the fixture's fake cross-promotion server. Opening the
 * panel asks for the list version, fetches the list only when that version changed, and then
 * either loads the stored list into the panel or raises a connection alert. Each test drives the
 * controller through open and close calls, then pumps deliveries with deliverUntil until the fake
 * panel, the alert list or the server's request log shows the awaited effect. Other tests cover
 * the platform status flag, asked for at launch and on each return to the foreground, and the
 * singleton keeping its first app id and delegate.
 */
#include "sdk/moregames/TMMAdDataManager.h"
#include "sdk/moregames/TMMoreGameController.h"

#include "engine2d/platform/UserDefaults.h"
#include "tests/sdk/MoreGamesFixture.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <sys/personality.h>
#include <sys/utsname.h>

#include <string>
#include <vector>

using namespace velorin_test;

namespace {

class MoreGamesControllerTest : public MoreGamesTest {
protected:
    void SetUp() override
    {
        MoreGamesTest::SetUp();
        // The publisher record passes "1" and "10" in the slots that the store tests use for the
        // incentive flag and the currency rate, while listedGame sets no reward coins for A or B.
        endpoints.answerList(listReply({ listedGame("A", "1"), listedGame("B", "2") },
            CrossPromotionEndpoints::appinfo(kAppId, "1", "Coins", "10")));
        // Calling controller() creates the shared controller, and its launch sends the status
        // request. SetUp waits until the flag turns on, so every test starts with more games
        // enabled; a fatal assertion here skips the test body.
        controller();
        ASSERT_TRUE(deliverUntil([this] { return controller().moreGameEnabled(); }));
    }

    void open() { controller().showMoreGameViewWithRootView(scene, 1); }
    // Until the panel gets a list or an alert shows; false when neither
    // comes.
    bool answered()
    {
        return deliverUntil([this] { return !panel.loads.empty() || !alerts.empty(); });
    }
    // Reads the list version that the data manager keeps in user defaults under kListVersionKey.
    std::string storedListVersion()
    {
        std::string version;
        engine2d::UserDefaults::standardUserDefaults().stringForKey(
            TMMAdDataManager::kListVersionKey, version);
        return version;
    }
    // The list is stored at version "1" and the panel closed again.
    void storeList()
    {
        open();
        ASSERT_TRUE(answered());
        controller().closeMoreGameView();
        // Clearing the recorded loads lets the next open's load be checked on its own.
        panel.loads.clear();
    }
};

TEST_F(MoreGamesControllerTest, ANewVersionBringsTheListToThePanel)
{
    open();
    EXPECT_EQ(panel.shows, 1);
    EXPECT_TRUE(controller().moreGameViewIsShowing());
    ASSERT_TRUE(answered());
    // Each entry is the number of games handed to one load, so {2} means one load holding A and B.
    EXPECT_EQ(panel.loads, (std::vector<std::size_t> { 2 }));
    EXPECT_EQ(storedListVersion(), "1");
    EXPECT_EQ(endpoints.requests("get").size(), 1u);
    EXPECT_EQ(endpoints.requests("getVersion").front().queryValue("appid"), kAppId);
    // The publisher has a rate, but the listed game carries no reward coins, so the first ad's
    // rewardCount stays 0.
    EXPECT_EQ(controller().dataManager().adArray().front()->rewardCount, 0) << "no reward set for the game";
}

TEST_F(MoreGamesControllerTest, AnUnchangedVersionShowsTheStoredListWithoutFetchingIt)
{
    storeList();
    open();
    ASSERT_TRUE(answered());
    EXPECT_EQ(panel.loads, (std::vector<std::size_t> { 2 }));
    // The request count is still 1 from storeList's fetch, which shows the unchanged version "1"
    // reused the stored list.
    EXPECT_EQ(endpoints.requests("get").size(), 1u);
}

TEST_F(MoreGamesControllerTest, AFailedRequestShowsTheStoredListOrTheAlert)
{
    // Neither failure has a stored list to fall back on, so the controller can only alert.
    const std::pair<const char*, Reply> failures[] = {
        { "version server error", replyOf(500, "oops", "text/plain") },
        { "list not JSON", replyOf(200, "2", "text/plain") },
    };
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        // The first case breaks the version request itself; the second announces a new version
        // "2", so the list is fetched and its body turns out not to be JSON.
        if (std::string(name) == "version server error") {
            endpoints.answerVersion(reply);
        } else {
            endpoints.answerVersion("2");
            endpoints.answerList(reply);
        }
        open();
        ASSERT_TRUE(answered());
        ASSERT_EQ(alerts, (std::vector<std::string> { "TMMLocalizable/TMM Connection Failed" }));
        EXPECT_TRUE(panel.loads.empty());
        // Dismissing the alert must close the panel exactly once.
        dismissAlert();
        EXPECT_EQ(panel.closes, 1);
        EXPECT_FALSE(controller().moreGameViewIsShowing());
        // Resetting the recorded alerts and closes makes the next case's checks start from zero.
        alerts.clear();
        panel.closes = 0;
    }

    // A one-game list is used here, so a load of size 1 proves the stored list was shown after the
    // version request failed, without any alert.
    endpoints.answerVersion("1");
    endpoints.answerList(listReply({ listedGame("A") }));
    storeList();
    endpoints.answerVersion(replyOf(500, "oops", "text/plain"));
    open();
    ASSERT_TRUE(answered());
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(panel.loads, (std::vector<std::size_t> { 1 }));
}

TEST_F(MoreGamesControllerTest, AVersionReplyWithoutTextLeavesThePanelWaiting)
{
    // An empty or non-UTF-8 version body is treated as neither a version nor a failure: it is only
    // logged, no list is fetched and no alert shows, so the panel stays open and empty.
    const std::pair<const char*, std::string> bodies[] = { { "empty", "" }, { "not UTF-8", "1\xff" } };
    for (const auto& [name, body] : bodies) {
        SCOPED_TRACE(name);
        endpoints.answerVersion(body);
        // Counting the earlier requests lets the wait spot this open's own request across loop
        // iterations.
        const std::size_t asked = endpoints.requests("getVersion").size();
        ReportLog log;
        open();
        ASSERT_TRUE(deliverUntil([&] { return endpoints.requests("getVersion").size() > asked; }));
        ASSERT_TRUE(deliverUntil([&] { return !log.lines().empty(); }));
        // Five more frames give a late load or alert a chance to appear before the negative checks
        // run.
        frames(5);
        EXPECT_TRUE(panel.loads.empty());
        EXPECT_TRUE(alerts.empty());
        EXPECT_TRUE(endpoints.requests("get").empty());
        EXPECT_TRUE(controller().moreGameViewIsShowing());
        // Closing the panel is needed because an open while a panel shows is ignored.
        controller().closeMoreGameView();
    }
}

TEST_F(MoreGamesControllerTest, AListAfterThePanelClosedIsStoredButNotShown)
{
    // Holding the path keeps the server's replies back until the panel has closed, so the list
    // arrives with no panel to fill.
    server.hold(CrossPromotionEndpoints::kPath);
    open();
    controller().closeMoreGameView();
    server.release(CrossPromotionEndpoints::kPath);
    // The stored version reaching "1" marks the moment the late list was saved.
    ASSERT_TRUE(deliverUntil([this] { return storedListVersion() == "1"; }));
    frames(3);
    EXPECT_TRUE(panel.loads.empty());
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(controller().dataManager().adArray().size(), 2u);
}

TEST_F(MoreGamesControllerTest, ASecondPanelWhileOneShowsIsIgnored)
{
    // The second open, made while the first panel shows, builds no panel and sends no second
    // version request; after the close, an open builds a new panel.
    open();
    open();
    EXPECT_EQ(panelsMade, 1);
    ASSERT_TRUE(answered());
    EXPECT_EQ(endpoints.requests("getVersion").size(), 1u);
    controller().closeMoreGameView();
    open();
    EXPECT_EQ(panelsMade, 2);
}

TEST_F(MoreGamesControllerTest, ThePlatformStatusFollowsTheServer)
{
    ASSERT_TRUE(deliverUntil([this] { return controller().moreGameEnabled(); })) << "the launch asks already";
    // Each answer changes the flag, so its arrival shows.
    const std::pair<const char*, bool> answers[]
        = { { "2", false }, { "1", true }, { "0", false }, { "1", true }, { "abc", false } };
    for (const auto& [body, enabled] : answers) {
        SCOPED_TRACE(body);
        endpoints.answerStatus(body);
        controller().applicationWillEnterForeground();
        EXPECT_TRUE(deliverUntil([&] { return controller().moreGameEnabled() == enabled; }));
    }
    {
        SCOPED_TRACE("a server error keeps the last status");
        endpoints.answerStatus("1");
        controller().applicationWillEnterForeground();
        ASSERT_TRUE(deliverUntil([&] { return controller().moreGameEnabled(); }));
        // A body of "0" would turn the flag off if it were read, so the flag staying on shows that
        // a 500 reply's body is ignored.
        endpoints.answerStatus(replyOf(500, "0", "text/plain"));
        ReportLog log;
        controller().applicationWillEnterForeground();
        ASSERT_TRUE(
            deliverUntil([&] { return log.text().find("status request failed") != std::string::npos; }));
        EXPECT_TRUE(controller().moreGameEnabled());
        // The relaunch drops the in-memory state, so the flag below comes from persistent storage.
        relaunch();
        EXPECT_TRUE(TMMAdDataManager::initializeWithAppID(kAppId).moreGameEnabled()) << "kept in the store";
    }
}

TEST_F(MoreGamesControllerTest, ReturningToTheForegroundCountsADisplayOfTheOpenPanel)
{
    // A return to the foreground counts a display only while a panel is open: none before open,
    // one after.
    controller().applicationWillEnterForeground();
    EXPECT_EQ(panel.displayCounts, 0);
    open();
    controller().applicationWillEnterForeground();
    EXPECT_EQ(panel.displayCounts, 1);
}

// The kernel's release is no phone system's version: a machine whose kernel
// calls itself 2.6 still hears the return to the foreground.
TEST_F(MoreGamesControllerTest, AnOldKernelReleaseStillHearsTheForeground)
{
    // Passing 0xffffffff to personality reads the current persona without changing it, so it can
    // be restored later.
    const int previous = personality(0xffffffff);
    ASSERT_NE(previous, -1);
    // UNAME26 makes uname report a 2.6-style kernel release; where the kernel refuses that flag,
    // the test is skipped.
    if (personality(static_cast<unsigned long>(previous) | UNAME26) == -1) {
        GTEST_SKIP() << "this system does not let the kernel release be aged";
    }
    struct utsname system;
    ASSERT_EQ(uname(&system), 0);
    const std::size_t asked = endpoints.requests("getStatus").size();
    // The relaunch and the new controller run while the aged release is in effect, so the
    // controller's startup sees it; the persona is restored right after.
    relaunch();
    controller();
    personality(static_cast<unsigned long>(previous));
    // Confirms the aging took effect, because the release string starts with "2.6".
    EXPECT_EQ(std::string(system.release).rfind("2.6", 0), 0u) << system.release;
    ASSERT_TRUE(deliverUntil([&] { return endpoints.requests("getStatus").size() == asked + 1; }))
        << "the launch asks";
    open();
    controller().applicationWillEnterForeground();
    EXPECT_EQ(panel.displayCounts, 1);
    EXPECT_TRUE(deliverUntil([&] { return endpoints.requests("getStatus").size() == asked + 2; }))
        << "so does the return";
}

TEST_F(MoreGamesControllerTest, ASecondInitializationKeepsTheFirstAppId)
{
    // A second initializeWithAppID returns the same shared controller and ignores the new app id
    // and delegate.
    RecordingCoinsGame other;
    TMMoreGameController& again = TMMoreGameController::initializeWithAppID("other", &other);
    EXPECT_EQ(&again, TMMoreGameController::sharedController());
    EXPECT_EQ(again.appid(), kAppId);
    EXPECT_EQ(again.delegate(), &game);
}

} // namespace
