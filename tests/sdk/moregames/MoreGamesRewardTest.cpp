/*
 * Tests the reward manager's passes. dealWithReward records one pending reward per advertised
 * game. doReward then runs a pass that checks each pending record with the server ("isreward"),
 * pays the cleared total to the game in one grant and marks those records rewarded. It then
 * reports each payment ("reward") and marks a record synchronized once the report is acknowledged.
 * Records live in the fixture's record store with a sign that validateSign checks, so a record
 * edited outside the manager is refused. Cases cover failing checks, tampering, overlapping
 * passes, unacknowledged reports, a kill during crediting and a game that will not keep coins.
 */
#include "sdk/moregames/TMMDataFetcher.h"
#include "sdk/moregames/TMMRewardManager.h"

#include "engine2d/platform/RecordStore.h"
#include "tests/sdk/MoreGamesFixture.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace velorin_test;

namespace {

class MoreGamesRewardTest : public MoreGamesTest {
protected:
    void SetUp() override
    {
        MoreGamesTest::SetUp();
        // Creating the controller starts the launch's work, and settle waits for it, so every test
        // starts with no pass running.
        controller();
        settle();
    }

    TMMRewardManager& rewards() { return TMMRewardManager::sharedManager(); }

    // Lets the pass (and the status request of the launch) finish.
    void settle()
    {
        // Two more frames run any callbacks that were queued as the pass ended.
        ASSERT_TRUE(deliverUntil([this] { return !rewards().isRewarding(); }));
        frames(2);
    }
    void pass()
    {
        rewards().doReward(kAppId);
        settle();
    }
    // Waits for the answers to the payment reports of a pass: as many
    // records settled, or lines about refused payments.
    void reportsAnswered(std::size_t settled, std::size_t refused = 0)
    {
        // Counts synchronized records across the whole store, so settled is a running total, not
        // the number added by this pass.
        ASSERT_TRUE(deliverUntil([&] {
            return store().fetchRewardRecords([](const TMMRewardRecord& r) { return r.synchronized; }).size()
                >= settled;
        }));
        if (refused) {
            // A refused report changes no record, so this wait reads the log instead.
            ASSERT_TRUE(
                deliverUntil([&] { return countOf(payLog.text(), "was not acknowledged") >= refused; }));
        }
    }
    static std::size_t countOf(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        // Each search restarts one past the last match, so overlapping matches all count; for
        // example, "aa" in "aaa" counts 2.
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
            ++count;
        }
        return count;
    }

    std::shared_ptr<TMMRewardRecord> record(const std::string& appid)
    {
        auto found = store().fetchRewardRecords([&](const TMMRewardRecord& r) { return r.appid == appid; });
        // Returns the first match, or null when no record has that appid.
        return found.empty() ? nullptr : found.front();
    }
    // Built with the fixture before SetUp runs, so it captures every line of the test, including
    // those from the launch's pass.
    ReportLog payLog;
    std::size_t recordCount()
    {
        return store().fetchRewardRecords([](const TMMRewardRecord&) { return true; }).size();
    }
    // Neither paid nor reported, which is the state a tap creates.
    static bool pending(const TMMRewardRecord& r) { return !r.rewarded && !r.synchronized; }
};

TEST_F(MoreGamesRewardTest, ClearedRecordsArePaidInOneGrantThenSettled)
{
    // The two cleared records, 100 and 50 coins, add up to the single grant of 150, and each
    // record gets its own check.
    rewards().dealWithReward(kAppId, "game2", 100);
    rewards().dealWithReward(kAppId, "game3", 50);
    pass();
    EXPECT_EQ(game.grants, (std::vector<int> { 150 }));
    EXPECT_EQ(endpoints.requests("isreward").size(), 2u);
    EXPECT_TRUE(record("game2")->rewarded);
    reportsAnswered(2);
    EXPECT_TRUE(record("game2")->synchronized);
    EXPECT_TRUE(record("game3")->synchronized);
    // Every request carried a signature that the fixture accepts.
    EXPECT_EQ(endpoints.badlySignedRequests(), 0);

    // grants is not reset by a relaunch, so any second payment would show up as a second entry.
    relaunch();
    controller();
    settle();
    EXPECT_EQ(game.grants.size(), 1u) << "paid once";
    EXPECT_TRUE(TMMRewardManager::validateSign(*record("game2")));
    EXPECT_EQ(endpoints.requests("isreward").size(), 2u);
}

TEST_F(MoreGamesRewardTest, AFailingPassPaysNothingAndTheNextOneDoes)
{
    // The bad sign fails verification, and the wrong kinds give numbers where the reply's fields
    // are strings elsewhere.
    Json::Value badSign;
    badSign["rewarded"] = "0";
    badSign["sign"] = "12345";
    Json::Value wrongKinds;
    wrongKinds["rewarded"] = 0;
    wrongKinds["sign"] = 118073657;
    // replyOf sends each body exactly as written; the plain answerInstall("0") below is the form
    // under which the pass pays.
    const std::pair<const char*, Reply> failures[] = {
        { "server error", replyOf(500, "<html>error</html>", "text/html") },
        { "bad sign", replyOf(200, CrossPromotionEndpoints::compact(badSign)) },
        { "wrong kinds", replyOf(200, CrossPromotionEndpoints::compact(wrongKinds)) },
        { "bare number", replyOf(200, "0") },
    };
    rewards().dealWithReward(kAppId, "game2", 100);
    rewards().dealWithReward(kAppId, "game3", 50);
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        endpoints.answerInstall(reply);
        pass();
        EXPECT_TRUE(game.grants.empty());
        EXPECT_TRUE(pending(*record("game2")));
        EXPECT_TRUE(pending(*record("game3")));
    }
    // None of the failed passes sent a payment report.
    EXPECT_TRUE(endpoints.requests("reward").empty());

    endpoints.answerInstall("0");
    pass();
    EXPECT_EQ(game.grants, (std::vector<int> { 150 }));
}

TEST_F(MoreGamesRewardTest, ATamperedRecordIsNeverSent)
{
    rewards().dealWithReward(kAppId, "game2", 100);
    rewards().dealWithReward(kAppId, "game3", 50);
    // After the relaunch, game3's rewardcount is changed directly in the file, so its stored sign
    // no longer matches. Only game2 is checked and paid, and game3 is logged and left unpaid.
    relaunch();
    {
        // The block ends the file handle's lifetime before controller() opens the same store.
        RecordStore file;
        ASSERT_EQ(file.open(TMMDataFetcher::storePath(), [](RecordStore&) { return true; }),
            RecordStore::OpenResult::Opened);
        ASSERT_TRUE(file.execute("update TMMRewardRecord set rewardcount = 900 where appid = 'game3'"));
    }
    ReportLog log;
    controller();
    settle();
    EXPECT_EQ(game.grants, (std::vector<int> { 100 }));
    const auto checks = endpoints.requests("isreward");
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks.front().queryValue("advertiserid"), "game2");
    EXPECT_NE(log.text().find("game3"), std::string::npos) << log.text();
    EXPECT_FALSE(record("game3")->rewarded);
}

TEST_F(MoreGamesRewardTest, AnAnswerOtherThanZeroSettlesWithoutCoins)
{
    rewards().dealWithReward(kAppId, "game2", 100);
    rewards().dealWithReward(kAppId, "game3", 50);
    // A check answer of "1" for game3 settles that record without coins and without a report, so
    // only game2 is paid and reported. Two records are still counted as settled.
    endpoints.answerInstallFor("game3", "1");
    pass();
    EXPECT_EQ(game.grants, (std::vector<int> { 100 }));
    EXPECT_TRUE(record("game3")->rewarded);
    EXPECT_TRUE(record("game3")->synchronized);
    reportsAnswered(2);
    const auto reports = endpoints.requests("reward");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().queryValue("advertiserid"), "game2");
}

TEST_F(MoreGamesRewardTest, TapsMakeOneRecordPerGameAndRefuseEmptyRewards)
{
    // A second tap for game2 keeps the first record of 100 coins; zero coins, an empty publishing
    // id or an empty advertiser id make no record at all.
    rewards().dealWithReward(kAppId, "game2", 100);
    rewards().dealWithReward(kAppId, "game2", 300);
    EXPECT_EQ(recordCount(), 1u);
    EXPECT_EQ(record("game2")->rewardcount, 100);

    rewards().dealWithReward(kAppId, "game4", 0);
    rewards().dealWithReward("", "game5", 10);
    rewards().dealWithReward(kAppId, "", 10);
    EXPECT_EQ(recordCount(), 1u);

    pass();
    reportsAnswered(1);
    ASSERT_TRUE(record("game2")->synchronized);
    rewards().dealWithReward(kAppId, "game2", 100);
    EXPECT_EQ(recordCount(), 1u) << "a settled record blocks a new one";
}

TEST_F(MoreGamesRewardTest, OnePassAtATimeAndNoneWithoutPendingRecords)
{
    // With nothing pending, doReward starts no pass, so isRewarding is already false and no check
    // is sent.
    rewards().doReward(kAppId);
    EXPECT_FALSE(rewards().isRewarding());
    frames(3);
    EXPECT_TRUE(endpoints.requests("isreward").empty());

    rewards().dealWithReward(kAppId, "game2", 100);
    // While the held server keeps the first pass running, a second doReward and a return to the
    // foreground start nothing; after the release there is one check and one grant.
    server.hold(CrossPromotionEndpoints::kPath);
    rewards().doReward(kAppId);
    ASSERT_TRUE(rewards().isRewarding());
    rewards().doReward(kAppId);
    controller().applicationWillEnterForeground();
    server.release(CrossPromotionEndpoints::kPath);
    settle();
    EXPECT_EQ(game.grants, (std::vector<int> { 100 }));
    EXPECT_EQ(endpoints.requests("isreward").size(), 1u);
}

TEST_F(MoreGamesRewardTest, AnUnacknowledgedPaymentIsNotReportedAgain)
{
    // A result of "0" counts as not acknowledged, so the record stays rewarded but unsynchronized,
    // and the next pass neither reports nor pays it again.
    endpoints.answerPayment(replyOf(200, R"({"result":"0"})"));
    rewards().dealWithReward(kAppId, "game2", 100);
    pass();
    reportsAnswered(0, 1);
    EXPECT_TRUE(record("game2")->rewarded);
    EXPECT_FALSE(record("game2")->synchronized);
    pass();
    frames(3);
    EXPECT_EQ(endpoints.requests("reward").size(), 1u);
    EXPECT_EQ(game.grants, (std::vector<int> { 100 }));
}

// A kill leaves on the disk what the store held at that moment: the file
// is taken as it is when the game is told to credit the coins, put back
// after the run, and the next start must find the reward paid.
TEST_F(MoreGamesRewardTest, AKillWhileTheCoinsAreCreditedNeverPaysThemAgain)
{
    rewards().dealWithReward(kAppId, "game2", 100);
    rewards().dealWithReward(kAppId, "game3", 50);
    const std::string path = TMMDataFetcher::storePath();
    std::string atCredit;
    // onCredit runs when the game is told to credit the coins, and it snapshots the store file's
    // bytes at that moment.
    game.onCredit = [&] {
        std::ifstream file(path, std::ios::binary);
        atCredit.assign(std::istreambuf_iterator<char>(file), {});
    };
    pass();
    ASSERT_EQ(game.grants, (std::vector<int> { 150 }));
    ASSERT_FALSE(atCredit.empty());
    game.onCredit = nullptr;

    relaunch();
    // Removing the journal keeps the store from replaying changes made later in the run onto the
    // restored snapshot.
    std::filesystem::remove(path + "-journal");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << atCredit;
    controller();
    settle();
    frames(3);
    // The grant list still holds only the first 150, because it survives the relaunch and a repeat
    // payment would append a second entry.
    EXPECT_EQ(game.grants, (std::vector<int> { 150 })) << "paid again after the kill";
    EXPECT_TRUE(record("game2")->rewarded);
    EXPECT_TRUE(record("game3")->rewarded);
    EXPECT_TRUE(TMMRewardManager::validateSign(*record("game2")));
}

// Coins the game would not keep (its record not yet saved at all) are not
// paid: the rewards stay pending until a pass finds the coins kept.
TEST_F(MoreGamesRewardTest, RewardsWaitWhileTheGameWouldNotKeepTheCoins)
{
    rewards().dealWithReward(kAppId, "game2", 100);
    // While keeps is false, the pass logs the waiting line and pays and reports nothing; the
    // record stays pending across a relaunch until a pass runs with keeps true.
    game.keeps = false;
    pass();
    EXPECT_TRUE(game.grants.empty());
    EXPECT_TRUE(pending(*record("game2")));
    EXPECT_NE(payLog.text().find("wait until the game keeps its coins"), std::string::npos) << payLog.text();
    EXPECT_TRUE(endpoints.requests("reward").empty());

    relaunch();
    controller();
    settle();
    EXPECT_TRUE(pending(*record("game2"))) << "kept pending across starts";

    game.keeps = true;
    pass();
    EXPECT_EQ(game.grants, (std::vector<int> { 100 }));
    EXPECT_TRUE(record("game2")->rewarded);
}

} // namespace
