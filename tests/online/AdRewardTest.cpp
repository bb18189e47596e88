// Coins from outside play: the coin grant's table of amounts (coins, highest
// money, credited coins, the saved record, alert and sound), and the pending
// ad-watch rewards confirmed against the loopback "pointfunc" fixture, which
// signs records with its own code. Only a validly signed record with a
// pending twin pays, once; anything else pays nothing and keeps the pending
// rewards that were not confirmed.
#include "online/CoinsRewardManager.h"
#include "online/FlurryRewardManager.h"

#include "analytics/JsonParse.h"
#include "audio/SimpleAudioEngine.h"
#include "audio/platform/CDSoundEngine.h"
#include "audio/platform/PlatformAudioEngine.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "game/player/CountLimits.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/settings/SettingsAPI.h"
#include "services/FRSign.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/PointfuncEndpoint.h"
#include "tests/support/ReportLog.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/SoundClips.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

using velorin_test::PointfuncEndpoint;
using velorin_test::Reply;
using PointfuncRecord = PointfuncEndpoint::Record;

// Sets only the status and body; contentType and truncateAfter keep Reply's own defaults. Used for
// replies that are not the endpoint's signed record lists.
Reply adReply(int status, const std::string& body)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

// Each test starts with a loaded player, the game server pointed at the loopback server, a fixed
// app version and a stopped audio engine, so netSoundPlayed sees only sounds the test itself
// causes.
class AdRewardTest : public velorin_test::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The game server is read from the environment, so grants and confirmations reach the
        // local server; TearDown removes the variable again.
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        // This version is sent as app_version by the confirmation and is the one the award
        // settings sign.
        services.version = "1.8.0";
        // Ends any engine left from before, so the next shared engine is new and its buffer 0 is
        // empty until a sound is played.
        engine2d::SimpleAudioEngine::end();
        // Writes the bundle's only clip, which netSoundPlayed depends on; if the write fails, the
        // ASSERT stops SetUp and the test body does not run.
        ASSERT_TRUE(velorin_test::writeClip(bundle.path() + "/bgm_net.mp3", velorin_test::mp3(), 1, 22050, 0.2));
        player = playingPlayer();
        player->loadPlayer();
    }

    void TearDown() override
    {
        // A confirmation still under way is heard by no later test.
        FlurryRewardHandler& handler = manager()->handler();
        // Clearing the delegate and then setting it back leaves the manager as the delegate of the
        // handler's fetchers, so a reply still in flight reaches no test object.
        handler.setFetchersDelegate(nullptr);
        handler.setFetchersDelegate(manager());
        // Restores the default timeout, which the timeout test lowers to 2 seconds.
        handler.setGenericTimeout(DataFetcherHandler::kGenericTimeoutSeconds);
        // Lets go of requests the server was told to hold, so a held confirmation does not stay
        // open past this test.
        server.release(PointfuncEndpoint::kPath);
        // Runs callbacks already queued for the main thread while the player and the environment
        // still exist.
        engine2d::MainThreadQueue::drain();
        engine2d::SimpleAudioEngine::end();
        unsetenv("VELORIN_SETTING_GameServer");
        PlayerTest::TearDown();
    }

    // The manager is shared by all tests, which is why TearDown resets its handler rather than
    // relying on a fresh object.
    static FlurryRewardManager* manager() { return FlurryRewardManager::sharedManager(); }

    // The net sound was played: its clip, the bundle's only one, was loaded
    // into the fresh audio engine's first buffer.
    static bool netSoundPlayed()
    {
        return engine2d::audio::PlatformAudioEngine::sharedEngine()->soundEngine()->validateBufferId(0);
    }

    // Called after purgeSharedPlayerEntity, so it reads the record from storage and not the
    // in-memory player.
    static int savedMoney() { return PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("playerMoney"); }

    // A pending reward as the game keeps it, signed as the server signs it.
    static void savePending(const std::string& id, const std::string& amount = "30")
    {
        // The record passes through the endpoint's own JSON and a strict parse, so the pending
        // copy matches what the server would send; a parse failure ends only this helper through
        // the ASSERT.
        Json::Value parsed;
        const PointfuncRecord server { id, "1700000000", amount };
        ASSERT_TRUE(JsonParse::parse(PointfuncEndpoint::recordJson(server), JsonParse::Syntax::Strict, parsed, id));
        manager()->saveReward(parsed);
    }

    // Keeps the manager's order, so the comparisons with expected lists also check the order.
    static std::vector<std::string> pendingIds()
    {
        std::vector<std::string> ids;
        for (const Json::Value& record : manager()->pendingRewards()) {
            ids.push_back(record["reward_id"].asString());
        }
        return ids;
    }

    // Sends the confirmation and waits until it has ended.
    bool confirm()
    {
        // Counting requests first means a request from an earlier confirmation cannot satisfy the
        // wait below.
        const std::size_t before = endpoint.requests().size();
        manager()->fetchRewards();
        return velorin_test::runFramesUntil([&] {
            // The fetcher can be null before the first fetch, so the check only passes once a new
            // request has arrived and the fetcher reports it has fetched; false after 30 seconds.
            const DataFetcher* fetcher = manager()->handler().fetcher();
            return endpoint.requests().size() > before && fetcher && fetcher->hasFetched();
        }, 30.0);
    }

    // Members are built in declaration order, so the server exists before the endpoint registers
    // on it.
    velorin_test::TempBundle bundle;
    velorin_test::TestServer server;
    PointfuncEndpoint endpoint { server };
    PlayerActorBase* player = nullptr;
};

TEST_F(AdRewardTest, TheCoinGrantPaysOnlyWhatTheCoinsCanHold)
{
    struct Case {
        const char* name;
        int money;
        int amount;
        bool paid;
    };
    const Case cases[] = {
        { "nothing", 100, 0, false },
        { "one coin", 100, 1, true },
        { "a negative amount", 100, -5, false },
        { "fifty", 100, 50, true },
        { "more than the coins can hold", 100, INT_MAX, false },
        { "up to the most the coins hold", 100, CountLimits::kMaxCount - 100, true },
    };
    // Each case starts from money 100, highest money 120 and credited coins 10, saved to the
    // record, with a new audio engine and no alerts.
    for (const Case& c : cases) {
        player->money() = c.money;
        player->setHighestMoney(120);
        player->setCreditedCoins(10);
        player->writePlayerRecord();
        engine2d::SimpleAudioEngine::end();
        services.alerts.clear();

        // Worked examples: one coin gives money 101 and leaves highest money at 120; fifty gives
        // 150, which also becomes the highest. 100 plus INT_MAX cannot fit, so that grant pays
        // nothing, while kMaxCount - 100 reaches kMaxCount exactly.
        CoinsRewardManager::rewardCoins(c.amount, "Title", "Message");

        // The ternary evaluates only the paid branch, so the INT_MAX case never computes the
        // overflowing sum.
        const int money = c.paid ? c.money + c.amount : c.money;
        EXPECT_EQ(player->money().intValue(), money) << c.name;
        EXPECT_EQ(player->getHighestMoney(), std::max(120, money)) << c.name;
        EXPECT_EQ(player->getCreditedCoins(), c.paid ? 10 + c.amount : 10) << c.name;
        // Dropping the in-memory entity shows that the grant wrote the record itself rather than
        // leaving it to a later save.
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        EXPECT_EQ(savedMoney(), money) << c.name << ": the record is saved at once";
        EXPECT_EQ(services.alerts, c.paid ? std::vector<std::string> { "Title|Message" } : std::vector<std::string> {})
            << c.name;
        EXPECT_EQ(netSoundPlayed(), c.paid) << c.name;
    }
}

TEST_F(AdRewardTest, TheLaserGrantAddsShotsAndAnnouncesOnlyWhenItPays)
{
    struct Case {
        const char* name;
        int stock;
        int amount;
        int expected;
    };
    const Case cases[] = {
        { "nothing", 3, 0, 3 },
        { "a negative amount", 3, -2, 3 },
        { "five", 3, 5, 8 },
        { "past the most a stock holds", 10, INT_MAX, CountLimits::kMaxCount },
    };
    // Worked examples: stock 3 plus 5 gives 8; stock 10 plus INT_MAX is held at kMaxCount but
    // still counts as paid and is announced, since only the amount decides the alert.
    for (const Case& c : cases) {
        player->setLaserNum(c.stock);
        engine2d::SimpleAudioEngine::end();
        services.alerts.clear();

        CoinsRewardManager::rewardLasers(c.amount, "Lasers", "Enjoy");

        const bool paid = c.amount >= 1;
        // The -1 fallback makes a missing LaserNum setting fail the comparison.
        EXPECT_EQ(getIntegerSetting("LaserNum", -1), c.expected) << c.name;
        EXPECT_EQ(services.alerts, paid ? std::vector<std::string> { "Lasers|Enjoy" } : std::vector<std::string> {})
            << c.name;
        EXPECT_EQ(netSoundPlayed(), paid) << c.name;
    }
}

TEST_F(AdRewardTest, AwardSettingsAreAcceptedOnlyWithTheFixedAmountsSigned)
{
    // With no settings saved, the fixed amounts 200 and 30 validate, and the stored signature is
    // FRSign over "200,30".
    EXPECT_TRUE(FlurryRewardManager::validateFlurryAwardSetting());
    EXPECT_EQ(FlurryRewardManager::awardSignature(), std::to_string(FRSign::sign("200,30")));

    // The sign covers device, app name, version, time stamp and the amounts given in
    // signedAmounts, which may differ from the amounts sent, so a case can sign one pair and send
    // another.
    const auto settings = [](const std::string& circle, const std::string& clips, const std::string& signedAmounts) {
        Json::Value value(Json::objectValue);
        value["device"] = "dev-1";
        value["appname"] = "velorin";
        value["version"] = "1.8.0";
        value["time_stamp"] = "1700000000";
        value["FlurryCircleAwardAmount"] = circle;
        value["FlurryClicpsAwardAmount"] = clips;
        value["sign"] = std::to_string(FRSign::sign("dev-1,velorin,1.8.0,1700000000," + signedAmounts));
        return value;
    };
    // Each variant starts from a validly signed object and changes one field.
    Json::Value numericAmount = settings("200", "30", "200,30");
    numericAmount["FlurryCircleAwardAmount"] = 200;
    Json::Value badSign = settings("200", "30", "200,30");
    badSign["sign"] = "12345";
    Json::Value noDevice = settings("200", "30", "200,30");
    noDevice.removeMember("device");
    struct Case {
        const char* name;
        Json::Value settings;
        bool accepted;
    };
    const Case cases[] = {
        { "the fixed amounts, signed", settings("200", "30", "200,30"), true },
        { "other amounts, signed as sent", settings("500", "90", "500,90"), false },
        { "other amounts, signed with the fixed ones", settings("500", "90", "200,30"), false },
        { "a wrong sign", badSign, false },
        { "an amount that is no text", numericAmount, false },
        { "no device", noDevice, false },
        { "a list", Json::Value(Json::arrayValue), false },
    };
    for (const Case& c : cases) {
        velorin_test::ReportLog log;
        // A refused setting writes exactly one report line and an accepted one writes none.
        EXPECT_EQ(FlurryRewardManager::saveFlurryAwardAmountSetting(c.settings), c.accepted) << c.name;
        EXPECT_EQ(log.lines().size(), c.accepted ? 0u : 1u) << c.name << "\n" << log.text();
    }
    // After every case has run, the amounts are still 200 and 30, so no refused setting changed
    // them.
    EXPECT_EQ(manager()->getFlurryCircleAwardAmount(), 200);
    EXPECT_EQ(manager()->getFlurryClipsAwardAmount(), 30);
}

TEST_F(AdRewardTest, TheConfirmationIsSignedInWholeSeconds)
{
    ASSERT_TRUE(confirm());
    EXPECT_EQ(endpoint.signedRequests(), 1);
    EXPECT_EQ(endpoint.badlySignedRequests(), 0);
    const velorin_test::RecordedRequest request = endpoint.requests().front();
    EXPECT_EQ(request.queryValue("udid"), engine2d::InstallId::get());
    EXPECT_EQ(request.queryValue("app_version"), "1.8.0");
    const std::string timeStamp = request.queryValue("time_stamp").value_or("");
    // Only digits are allowed: whole seconds with no fraction or sign.
    EXPECT_EQ(timeStamp.find_first_not_of("0123456789"), std::string::npos) << timeStamp;
    // Allows a minute of clock difference between the request and this check.
    EXPECT_LE(std::llabs(std::atoll(timeStamp.c_str()) - static_cast<long long>(std::time(nullptr))), 60) << timeStamp;

    // A version with reserved characters stays one value.
    services.version = "1.8&m=other";
    ASSERT_TRUE(confirm());
    EXPECT_EQ(endpoint.signedRequests(), 2);
    // m is still pointfunc, so the & and = in the version were encoded inside app_version instead
    // of adding a second m parameter.
    EXPECT_EQ(endpoint.requests().back().queryValue("m"), "pointfunc");
}

TEST_F(AdRewardTest, ConfirmedRecordsPayOnlyWithAPendingTwinAndAGoodSign)
{
    struct Case {
        const char* name;
        std::vector<PointfuncRecord> records;
        int paid;
        std::vector<std::string> pendingAfter;
    };
    const Case cases[] = {
        { "valid", { { "r1", "1700000000", "30" } }, 30, { "r2" } },
        { "two valid", { { "r1", "1700000000", "30" }, { "r2", "1700000100", "45" } }, 75, {} },
        { "no pending twin", { { "r9", "1700000000", "30" } }, 0, { "r1", "r2" } },
        { "bad sign", { { "r1", "1700000000", "30", true } }, 0, { "r1", "r2" } },
        { "repeated in one reply", { { "r1", "1700000000", "30" }, { "r1", "1700000000", "30" } }, 30, { "r2" } },
        { "amount -5", { { "r1", "1700000000", "-5" } }, 0, { "r2" } },
        { "amount huge", { { "r1", "1700000000", "99999999999" } }, 0, { "r2" } },
        { "amount above any reward", { { "r1", "1700000000", "100001" } }, 0, { "r2" } },
        { "amount not a number", { { "r1", "1700000000", "30 coins" } }, 0, { "r2" } },
    };
    for (const Case& c : cases) {
        // Clears the pending list, so each case starts with exactly r1 and r2, each pending at 30.
        setStringSetting(FlurryRewardManager::kPendingKey, "");
        savePending("r1");
        savePending("r2");
        player->money() = 100;
        services.alerts.clear();
        endpoint.answerRecords(c.records);

        ASSERT_TRUE(confirm()) << c.name;

        // The paid amount comes from the confirmed record, not from the pending copy: in "two
        // valid", r2 is pending at 30 but its record pays 45, so 30 + 45 = 75.
        EXPECT_EQ(player->money().intValue(), 100 + c.paid) << c.name;
        // Records with a bad amount remove r1 from the pending list without paying, while a bad
        // sign or a missing twin keeps both pending rewards.
        EXPECT_EQ(pendingIds(), c.pendingAfter) << c.name;
        // The alert has an empty title and the total paid by the whole confirmation, one alert for
        // all paid records.
        const std::vector<std::string> alerts { "|You got " + std::to_string(c.paid) + " coins!" };
        EXPECT_EQ(services.alerts, c.paid ? alerts : std::vector<std::string> {}) << c.name;
    }
}

// Rewards that together pass the most one grant pays are not lost: what
// fits is paid, the rest stays pending and a later confirmation pays it. A
// reward is deleted only once it is paid.
TEST_F(AdRewardTest, ConfirmedRewardsAboveTheCapWaitForTheNextConfirmation)
{
    savePending("r1", "60000");
    savePending("r2", "60000");
    savePending("r3", "30");
    endpoint.answerRecords(
        { { "r1", "1700000000", "60000" }, { "r2", "1700000000", "60000" }, { "r3", "1700000000", "30" } });
    player->money() = 100;

    // First confirmation: r1 pays 60000 and r3's 30 still fits, but a second 60000 would pass the
    // cap, so r2 is skipped: money 100 + 60030.
    ASSERT_TRUE(confirm());
    EXPECT_EQ(player->money().intValue(), 100 + 60030);
    EXPECT_EQ(pendingIds(), std::vector<std::string> { "r2" });

    // Second confirmation pays r2 alone, giving 100 + 120030; the third has nothing pending and
    // pays nothing, so there are two alerts in all.
    ASSERT_TRUE(confirm());
    EXPECT_EQ(player->money().intValue(), 100 + 120030);
    EXPECT_TRUE(pendingIds().empty());
    ASSERT_TRUE(confirm());
    EXPECT_EQ(player->money().intValue(), 100 + 120030) << "paid once";
    EXPECT_EQ(services.alerts.size(), 2u);

    // A grant the coins cannot hold pays nothing and keeps the reward.
    savePending("r4", "500");
    endpoint.answerRecords({ { "r4", "1700000000", "500" } });
    // INT_MAX - 100 plus 500 cannot fit in the coins, so the grant refuses it.
    player->money() = INT_MAX - 100;
    // Captures the report lines this refusal writes, so they are not mixed into other output.
    velorin_test::ReportLog log;
    ASSERT_TRUE(confirm());
    EXPECT_EQ(player->money().intValue(), INT_MAX - 100);
    EXPECT_EQ(pendingIds(), std::vector<std::string> { "r4" });
}

TEST_F(AdRewardTest, AReplayedRecordPaysNothingMore)
{
    savePending("r1");
    endpoint.answerRecords({ { "r1", "1700000000", "30" } });
    player->money() = 100;
    // The endpoint keeps answering with the same record, but after the first payment r1 is no
    // longer pending, so the second confirmation finds no twin.
    ASSERT_TRUE(confirm());
    EXPECT_EQ(player->money().intValue(), 130);
    ASSERT_TRUE(confirm());
    EXPECT_EQ(player->money().intValue(), 130);
    EXPECT_EQ(services.alerts.size(), 1u);
}

TEST_F(AdRewardTest, RecordsOfTheWrongKindPayNothing)
{
    savePending("r1");
    // Signed with the server's own function over the same fields, so only the shape of each body
    // is wrong, not its sign.
    const std::string sign = std::to_string(velorin_test::server::frSign("r1,1700000000,30"));
    // In order: a numeric amount, a numeric time stamp, no sign, a list of plain strings instead
    // of an object, and a list holding an empty list.
    const char* bodies[] = {
        "[{\"reward_id\":\"r1\",\"time_stamp\":\"1700000000\",\"reward_amount\":30,\"sign\":\"%s\"}]",
        "[{\"reward_id\":\"r1\",\"time_stamp\":1700000000,\"reward_amount\":\"30\",\"sign\":\"%s\"}]",
        "[{\"reward_id\":\"r1\",\"time_stamp\":\"1700000000\",\"reward_amount\":\"30\"}]",
        "[\"r1\",\"1700000000\",\"30\",\"%s\"]",
        "[[]]",
    };
    player->money() = 100;
    for (const char* body : bodies) {
        std::string text = body;
        // Only the first %s is replaced; the body without a sign contains none and is sent
        // unchanged.
        const std::size_t at = text.find("%s");
        if (at != std::string::npos) {
            text.replace(at, 2, sign);
        }
        endpoint.answer(adReply(200, text));
        ASSERT_TRUE(confirm()) << text;
        EXPECT_EQ(player->money().intValue(), 100) << text;
        EXPECT_EQ(pendingIds(), std::vector<std::string> { "r1" }) << text;
    }
    EXPECT_TRUE(services.alerts.empty());
}

TEST_F(AdRewardTest, RepliesThatAreNoListEndTheConfirmationWithOneLine)
{
    struct Case {
        const char* name;
        Reply reply;
    };
    const std::string valid = PointfuncEndpoint::listJson({ { "r1", "1700000000", "30" } });
    // The valid list is present, but inside HTML and sent with an HTML content type.
    Reply html = adReply(200, "<html><body>" + valid + "</body></html>");
    html.contentType = "text/html";
    Reply cut = adReply(200, valid);
    // The reply stops halfway through a list that would otherwise be valid.
    cut.truncateAfter = valid.size() / 2;
    const Case cases[] = {
        { "an object", adReply(200, "{\"status\":\"ok\",\"info\":" + valid + "}") },
        { "HTML", html },
        { "an error status", adReply(500, valid) },
        { "cut short", cut },
    };
    savePending("r1");
    player->money() = 100;
    for (const Case& c : cases) {
        endpoint.answer(c.reply);
        velorin_test::ReportLog log;
        ASSERT_TRUE(confirm()) << c.name;
        EXPECT_EQ(player->money().intValue(), 100) << c.name;
        EXPECT_EQ(pendingIds(), std::vector<std::string> { "r1" }) << c.name;
        // Each of these replies is reported as having no list, and neither money nor the pending
        // reward changes.
        EXPECT_NE(log.text().find("ad rewards: no list"), std::string::npos) << c.name << "\n" << log.text();
    }
    EXPECT_TRUE(services.alerts.empty());
}

TEST_F(AdRewardTest, ATimedOutConfirmationTriesTwiceAndPaysNothing)
{
    savePending("r1");
    endpoint.answerRecords({ { "r1", "1700000000", "30" } });
    // The server holds the requests on this path without answering, so each attempt can only end
    // by timing out.
    server.hold(PointfuncEndpoint::kPath);
    // Short, but long enough for a loaded machine to deliver each attempt.
    manager()->handler().setGenericTimeout(2.0);
    player->money() = 100;
    velorin_test::ReportLog log;
    ASSERT_TRUE(confirm());
    // The retry goes to the same path, so exactly two requests arrive before the fetcher ends with
    // an error.
    EXPECT_EQ(endpoint.requests().size(), 2u) << "the same address once more";
    EXPECT_TRUE(manager()->handler().fetcher()->hasError());
    EXPECT_EQ(player->money().intValue(), 100);
    EXPECT_EQ(pendingIds(), std::vector<std::string> { "r1" });
}

TEST_F(AdRewardTest, APendingListThatCannotBeReadCountsAsEmpty)
{
    velorin_test::ReportLog log;
    // In order: an object instead of a list, a list that is cut off, and text that is not JSON.
    const char* stored[] = { "{\"reward_id\":\"r1\"}", "[1,", "not json" };
    for (const char* text : stored) {
        setStringSetting(FlurryRewardManager::kPendingKey, text);
        // An unreadable pending list is treated as empty rather than failing.
        EXPECT_TRUE(manager()->pendingRewards().empty()) << text;
        // Saving into an unreadable list replaces it, leaving r1 as the only pending reward.
        savePending("r1");
        EXPECT_EQ(pendingIds(), std::vector<std::string> { "r1" }) << text;
    }
    EXPECT_FALSE(log.lines().empty());
}

} // namespace
