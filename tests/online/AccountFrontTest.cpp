// The account front against the loopback account server: the first upload
// waits for the server time (and for a switch configuration that allows the
// log-in), and the recovery of the previous version's slot applies whole
// save data only, with its messages; a server that cannot be reached leaves
// the game as it was.
#include "online/account/TMUserCenterController.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/writer.h>

#include "analytics/CGameDataManager.h"
#include "analytics/JsonParse.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "game/ui/CCAlertView.h"
#include "online/account/TMUserDataController.h"
#include "sdk/account/TMAccountKeys.h"
#include "sdk/account/TMManager.h"
#include "sdk/account/TessimoUc.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/AccountEndpoints.h"
#include "tests/support/AccountLogIn.h"
#include "tests/support/Frames.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TestServer.h"

using namespace engine2d;
using velorin_test::AccountEndpoints;
using velorin_test::Reply;

namespace {

constexpr std::int64_t kServerTime = 1700000000;

// The save data of a player, as the previous version wrote it.
Json::Value savedPlayer()
{
    Json::Value data(Json::objectValue);
    data["1"] = "3600.000000";
    data["2"] = "4200";
    data["3"] = "5000";
    data["4"] = "30";
    data["5"] = "7";
    data["6"] = "8";
    data["7"] = "1";
    Json::Value stages(Json::arrayValue);
    for (const char* stage : { "1", "1", "0" }) {
        stages.append(stage);
    }
    data["8"] = stages;
    data["9"] = "3";
    data["10"] = "12";
    data["11"] = "2";
    data["12"] = "1";
    data["13"] = "4";
    return data;
}

Reply replyOf(int status, const std::string& body)
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    return reply;
}

std::string encipher(const Json::Value& data)
{
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::string text;
    EXPECT_TRUE(CGameDataManager().Crypt(Json::writeString(writer, data).c_str(), text, CGameDataManager::kEncipher, nullptr));
    return text;
}

Json::Value decipher(const std::string& text)
{
    std::string plain;
    Json::Value data;
    EXPECT_TRUE(CGameDataManager().Crypt(text.c_str(), plain, CGameDataManager::kDecipher, nullptr));
    EXPECT_TRUE(JsonParse::parse(plain, JsonParse::Syntax::Strict, data, "test"));
    return data;
}

class AccountFrontTest : public velorin_test::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        setenv("VELORIN_SETTING_AccountServer", endpoints.baseUrl().c_str(), 1);
    }

    void TearDown() override
    {
        TessimoUc::purge();
        front().reset();
        MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_AccountServer");
        PlayerTest::TearDown();
    }

    static TMUserCenterController& front() { return TMUserCenterController::sharedController(); }

    // The front started as at launch, run until its first upload has
    // landed; the server time answers once the switch configuration has.
    static void startAndUpload(AccountEndpoints& server)
    {
        server.hold("unit/serverTime");
        front().initTMUserCenter();
        ASSERT_TRUE(velorin_test::runFramesUntil(
            [] { return TMManager::sharedTMManager() && TMManager::sharedTMManager()->shouldSDK(); }));
        server.release("unit/serverTime");
        ASSERT_TRUE(velorin_test::runFramesUntil(
            [&server] { return server.slot(TMUserCenterController::kUserDataKey, "180").has_value(); }));
    }

    // The message of the last alert the save data's controller showed.
    static std::string lastMessage()
    {
        wrapper::CCAlertView* alert = TMUserDataController::sharedController()->getAlertView();
        return alert ? alert->getMessage() : "";
    }

    // Asks for the recovery, answers the question with OK and waits for
    // the outcome's message.
    std::string recover()
    {
        front().recoverUserData();
        wrapper::CCAlertView* question = TMUserDataController::sharedController()->getAlertView();
        EXPECT_NE(question, nullptr);
        if (!question) {
            return "";
        }
        EXPECT_EQ(question->getMessage(), "User Data Recover Confirm Message");
        EXPECT_EQ(question->getTag(), TMUserDataController::kConfirmTag);
        question->clickButton(1);
        velorin_test::runFramesUntil([question] { return TMUserDataController::sharedController()->getAlertView() != question; });
        return lastMessage();
    }

    velorin_test::TestServer server;
    AccountEndpoints endpoints { server, accountKeyPair(false).appKey, accountKeyPair(false).secretKey, kServerTime };
};

} // namespace

TEST_F(AccountFrontTest, TheFirstUploadFollowsTheServerTimeAndCarriesTheThirteenEntries)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(777);
    player->setExperience(55);
    player->setGemNum(9);
    setIntegerSetting("LaserNum", 4);
    setBoolSetting("k_isBuyedSupperWeaponSave", true);
    startAndUpload(endpoints);

    const std::vector<AccountEndpoints::Call> calls = endpoints.calls();
    std::vector<std::string> order;
    for (const AccountEndpoints::Call& call : calls) {
        order.push_back(call.path);
    }
    // The log-in waits for both of the engine's start requests; the upload
    // for the log-in.
    const auto at = [&order](const char* path) { return std::find(order.begin(), order.end(), path) - order.begin(); };
    EXPECT_LT(at("unit/switchconfig"), at("user/login"));
    EXPECT_LT(at("unit/serverTime"), at("user/login"));
    EXPECT_LT(at("user/login"), at("storage/save"));
    EXPECT_LT(at("storage/save"), static_cast<long>(order.size()));
    const AccountEndpoints::Call login = endpoints.calls("user/login").at(0);
    EXPECT_EQ(login.parameters.at("user_name"), "");
    EXPECT_EQ(login.parameters.at("password"), AccountEndpoints::md5Hex(""));
    EXPECT_TRUE(front().loginSucess());

    const Json::Value uploaded = decipher(*endpoints.slot(TMUserCenterController::kUserDataKey, "180"));
    EXPECT_EQ(uploaded.size(), 13u);
    EXPECT_EQ(uploaded["3"].asString(), "777");
    EXPECT_EQ(uploaded["2"].asString(), "55");
    EXPECT_EQ(uploaded["10"].asString(), "9");
    EXPECT_EQ(uploaded["9"].asString(), "4");
    EXPECT_EQ(uploaded["7"].asString(), "1");
    ASSERT_TRUE(uploaded["8"].isArray());
    ASSERT_EQ(uploaded["8"].size(), player->getStageArray()->count());
    for (unsigned i = 0; i < uploaded["8"].size(); ++i) {
        const int flag = PlayerActorBase::flagAt(player->getStageArray(), static_cast<int>(i));
        EXPECT_EQ(uploaded["8"][i], std::to_string(flag));
    }

    // Later saves upload at once; the money log's archive sends nothing.
    player->money().setInt(778);
    AccountPort::install(&front());
    AccountPort::shared().userCenterArchiveData("playerMoney", "778");
    AccountPort::shared().userCenterLoginAndSaveUserData();
    ASSERT_TRUE(velorin_test::runFramesUntil([this] { return endpoints.calls("storage/save").size() == 2; }));
    AccountPort::install(nullptr);
    EXPECT_EQ(decipher(*endpoints.slot(TMUserCenterController::kUserDataKey, "180"))["3"].asString(), "778");
    EXPECT_TRUE(endpoints.calls("storage/archive").empty());
    EXPECT_EQ(endpoints.calls("user/login").size(), 1u);
}

// A save asked for before the log-in carries the player of that moment: the
// player gone by the time the log-in is answered (the global purge) neither
// empties the cloud save nor comes back as a new player.
TEST_F(AccountFrontTest, ASaveAskedBeforeTheLogInCarriesThePlayerOfThatMoment)
{
    PlayerActorBase::sharedPlayerActor()->money().setInt(4321);
    ASSERT_TRUE(velorin_test::startWithTheLogInHeld(endpoints, server, [this] { front().initTMUserCenter(); }));
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    PlayerActorBase::purgeSharedPlayers();
    endpoints.release("user/login");
    ASSERT_TRUE(velorin_test::runFramesUntil(
        [this] { return endpoints.slot(TMUserCenterController::kUserDataKey, "180").has_value(); }));
    EXPECT_EQ(decipher(*endpoints.slot(TMUserCenterController::kUserDataKey, "180"))["3"].asString(), "4321");
    EXPECT_EQ(PlayerActorBase::existingPlayerActor(), nullptr);
}

TEST_F(AccountFrontTest, ALateSwitchConfigurationLeavesTheUploadToTheNextSave)
{
    endpoints.hold("unit/switchconfig");
    front().initTMUserCenter();
    ASSERT_TRUE(velorin_test::runFramesUntil([this] { return !endpoints.calls("unit/serverTime").empty(); }));
    velorin_test::runFramesFor(0.3);
    endpoints.release("unit/switchconfig");
    ASSERT_TRUE(velorin_test::runFramesUntil([] { return TMManager::sharedTMManager()->shouldSDK(); }));
    velorin_test::runFramesFor(0.2);
    EXPECT_TRUE(endpoints.calls("user/login").empty());
    EXPECT_FALSE(endpoints.slot(TMUserCenterController::kUserDataKey, "180"));

    // The next trip to the background saves.
    front().userCenterLoginAndSaveUserData();
    EXPECT_TRUE(velorin_test::runFramesUntil(
        [this] { return endpoints.slot(TMUserCenterController::kUserDataKey, "180").has_value(); }));
}

TEST_F(AccountFrontTest, RecoveryAppliesWholeSaveDataOnlyWithItsMessage)
{
    const std::string success = "User Data Recover Sucess";
    const std::string unknown = "User Data Recover Unknow Error";
    const std::string account = "User Data Recover Account Error";
    struct Case {
        const char* name;
        std::function<void(AccountEndpoints&)> prepare;
        std::string message;
        int coins; // after the recovery; 100 unchanged
        int gems; // 1 unchanged
    };
    const std::vector<Case> cases = {
        { "whole data", [](AccountEndpoints& server) { server.putSlot("kTMUCUserDataKey", "177", encipher(savedPlayer())); },
            success, 5000, 12 },
        { "coins of -5 skipped",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data["3"] = "-5";
                server.putSlot("kTMUCUserDataKey", "177", encipher(data));
            },
            success, 100, 12 },
        { "stage flags written as numbers",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data["8"] = Json::Value(Json::arrayValue);
                for (int flag : { 1, 1, 0 }) {
                    data["8"].append(flag);
                }
                server.putSlot("kTMUCUserDataKey", "177", encipher(data));
            },
            success, 5000, 12 },
        { "a stage flag that is no number",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data["8"][1] = "open";
                server.putSlot("kTMUCUserDataKey", "177", encipher(data));
            },
            unknown, 100, 1 },
        { "two-entry stage list",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data["8"].resize(2);
                server.putSlot("kTMUCUserDataKey", "177", encipher(data));
            },
            unknown, 100, 1 },
        { "an entry missing",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data.removeMember("12");
                server.putSlot("kTMUCUserDataKey", "177", encipher(data));
            },
            unknown, 100, 1 },
        { "garbage", [](AccountEndpoints& server) { server.putSlot("kTMUCUserDataKey", "177", "bm90IGVuY2lwaGVyZWQ="); },
            unknown, 100, 1 },
        { "no slot of that version",
            [](AccountEndpoints& server) { server.putSlot("kTMUCUserDataKey", "176", encipher(savedPlayer())); },
            unknown, 100, 1 },
        { "log-in refused with 10004",
            [](AccountEndpoints& server) {
                server.putSlot("kTMUCUserDataKey", "177", encipher(savedPlayer()));
                server.answer("user/login", replyOf(200, R"({"status":"fail","data":{"error_no":"10004"}})"));
            },
            account, 100, 1 },
        { "log-in without reply data",
            [](AccountEndpoints& server) {
                server.putSlot("kTMUCUserDataKey", "177", encipher(savedPlayer()));
                server.answer("user/login", replyOf(503, "down"));
            },
            unknown, 100, 1 },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        velorin_test::TestServer caseServer;
        AccountEndpoints caseEndpoints(caseServer, accountKeyPair(false).appKey, accountKeyPair(false).secretKey, kServerTime);
        setenv("VELORIN_SETTING_AccountServer", caseEndpoints.baseUrl().c_str(), 1);
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->money().setInt(100);
        player->setGemNum(1);
        startAndUpload(caseEndpoints);
        each.prepare(caseEndpoints);

        EXPECT_EQ(recover(), each.message);
        EXPECT_EQ(player->money().intValue(), each.coins);
        EXPECT_EQ(player->gems().intValue(), each.gems);
        EXPECT_FALSE(front().downloadingData());
        if (each.message == success) {
            const std::vector<AccountEndpoints::Call> downloads = caseEndpoints.calls("storage/getdata");
            ASSERT_EQ(downloads.size(), 1u);
            EXPECT_EQ(downloads[0].parameters.at("version"), "177");
            EXPECT_EQ(player->getExperience(), 4200);
            EXPECT_EQ(getIntegerSetting("LaserNum", 0), 3);
            EXPECT_EQ(getIntegerSetting("k_supperWeaponTotalSave", 0), 4);
            EXPECT_TRUE(getBoolSetting("k_isBuyedSupperWeaponSave", false));
            ASSERT_NE(player->getStageArray(), nullptr);
            EXPECT_EQ(player->getStageArray()->count(), 3u);
            for (unsigned i = 0; i < 3; ++i) {
                const auto* flag = dynamic_cast<CCString*>(player->getStageArray()->objectAtIndex(i));
                ASSERT_NE(flag, nullptr);
                EXPECT_STREQ(flag->getCString(), i < 2 ? "1" : "0");
            }
        }
        TessimoUc::purge();
        front().reset();
        PlayerActorBase::purgeSharedPlayers();
        MainThreadQueue::drain();
    }
}

TEST_F(AccountFrontTest, AnUnreachableServerLeavesTheGameAsItWas)
{
    // Nothing listens on port 1.
    setenv("VELORIN_SETTING_AccountServer", "http://127.0.0.1:1/v0/", 1);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    player->money().setInt(321);
    front().initTMUserCenter();
    velorin_test::runFramesFor(0.3);
    front().userCenterLoginAndSaveUserData();
    velorin_test::runFramesFor(0.3);
    EXPECT_FALSE(front().loginSucess());
    EXPECT_EQ(player->money().intValue(), 321);
    // The recovery's question is still asked; its log-in is never sent, so
    // no message follows and nothing changes.
    front().recoverUserData();
    ASSERT_NE(TMUserDataController::sharedController()->getAlertView(), nullptr);
    TMUserDataController::sharedController()->getAlertView()->clickButton(1);
    velorin_test::runFramesFor(0.3);
    EXPECT_EQ(player->money().intValue(), 321);
}
