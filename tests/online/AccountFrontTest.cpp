// The account front against the loopback account server: the first upload
// waits for the server time (and for a switch configuration that allows the
// log-in), and the recovery of the previous version's slot applies whole
// save data only, with its messages; a server that cannot be reached leaves
// the game as it was.
#include "online/account/TMUserCenterController.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <optional>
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

// A heartbeat would send requests that have no outcome.
constexpr const char* kNoHeartbeat = R"({"general":1,"heartbeat":0,"storage":1})";

// The save data of a player, as the previous version wrote it.
Json::Value savedPlayer(int coins = 5000, int gems = 12)
{
    Json::Value data(Json::objectValue);
    data["1"] = "3600.000000";
    data["2"] = "4200";
    data["3"] = std::to_string(coins);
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
    data["10"] = std::to_string(gems);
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

// The device's own account's current cloud save.
std::optional<std::string> ownCurrentSlot(const AccountEndpoints& server)
{
    return server.slot(AccountEndpoints::kAnonymous, TMUserCenterController::kUserDataKey,
        TMUserCenterController::kSaveVersion);
}

// "coins/gems" of a cloud save slot, or "none".
std::string coinsAndGems(const std::optional<std::string>& slot)
{
    if (!slot) {
        return "none";
    }
    const Json::Value data = decipher(*slot);
    return data["3"].asString() + "/" + data["10"].asString();
}

// A fresh account server for one case of a table, the setting pointed at it
// and the heartbeat off.
struct CaseServer {
    CaseServer()
    {
        setenv("VELORIN_SETTING_AccountServer", endpoints.baseUrl().c_str(), 1);
        endpoints.setSwitchConfig(kNoHeartbeat);
    }

    velorin_test::TestServer server;
    AccountEndpoints endpoints { server, accountKeyPair(false).appKey, accountKeyPair(false).secretKey,
        kServerTime };
};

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
        ASSERT_TRUE(velorin_test::runFramesUntil([&server] { return ownCurrentSlot(server).has_value(); }));
    }

    // Lets go of one case's client, front and player.
    static void endCase()
    {
        TessimoUc::purge();
        front().reset();
        PlayerActorBase::purgeSharedPlayers();
        MainThreadQueue::drain();
    }

    // The front started with the later of its two start replies held, and
    // the relay between them; true once the other one has been heard.
    static bool startWithTheReplyHeld(
        AccountEndpoints& server, const char* later, velorin_test::FrontOutcomeRelay& relay)
    {
        server.hold(later);
        front().initTMUserCenter();
        TessimoUc::setDelegate(&relay);
        return relay.settle(1);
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

    const Json::Value uploaded = decipher(*ownCurrentSlot(endpoints));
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
    EXPECT_EQ(decipher(*ownCurrentSlot(endpoints))["3"].asString(), "778");
    EXPECT_TRUE(endpoints.calls("storage/archive").empty());
    EXPECT_EQ(endpoints.calls("user/login").size(), 1u);
}

// A save asked for before the log-in carries the player of that moment: the
// player gone by the time the log-in is answered (the global purge) neither
// empties the cloud save nor comes back as a new player.
TEST_F(AccountFrontTest, ASaveAskedBeforeTheLogInCarriesThePlayerOfThatMoment)
{
    PlayerActorBase::sharedPlayerActor()->money().setInt(4321);
    ASSERT_TRUE(velorin_test::startWithTheLogInHeld(endpoints, [this] { front().initTMUserCenter(); }));
    PlayerEntity_Wrapper::purgeSharedPlayerEntity();
    PlayerActorBase::purgeSharedPlayers();
    endpoints.release("user/login");
    ASSERT_TRUE(velorin_test::runFramesUntil([this] { return ownCurrentSlot(endpoints).has_value(); }));
    EXPECT_EQ(decipher(*ownCurrentSlot(endpoints))["3"].asString(), "4321");
    EXPECT_EQ(PlayerActorBase::existingPlayerActor(), nullptr);
}

// The first log-in needs the switch configuration's leave and the server's
// clock: it goes once both replies are in, whichever comes first, and its
// upload lands in the device's own account.
TEST_F(AccountFrontTest, TheFirstLogInFollowsBothStartRepliesInEitherOrder)
{
    for (const char* later : { "unit/serverTime", "unit/switchconfig" }) {
        SCOPED_TRACE(later);
        CaseServer caseServer;
        AccountEndpoints& server = caseServer.endpoints;
        PlayerActorBase::sharedPlayerActor()->money().setInt(100);
        PlayerActorBase::sharedPlayerActor()->setGemNum(1);
        velorin_test::FrontOutcomeRelay relay;
        ASSERT_TRUE(startWithTheReplyHeld(server, later, relay));
        EXPECT_TRUE(server.calls("user/login").empty());
        server.release(later);
        ASSERT_TRUE(relay.settle());
        EXPECT_EQ(server.calls("user/login").size(), 1u);
        EXPECT_TRUE(front().loginSucess());
        EXPECT_FALSE(front().saveDataAfterLogin());
        EXPECT_EQ(coinsAndGems(ownCurrentSlot(server)), "100/1");
        endCase();
    }
}

// A log-in the switch configuration does not allow leaves no upload waiting
// for it: the next save logs in again once it may.
TEST_F(AccountFrontTest, ALogInTheConfigurationStopsLeavesNoUploadWaiting)
{
    CaseServer caseServer;
    AccountEndpoints& server = caseServer.endpoints;
    server.setSwitchConfig(R"({"general":0,"heartbeat":0,"storage":1})");
    PlayerActorBase::sharedPlayerActor()->money().setInt(100);
    PlayerActorBase::sharedPlayerActor()->setGemNum(1);
    velorin_test::FrontOutcomeRelay relay;
    ASSERT_TRUE(startWithTheReplyHeld(server, "unit/serverTime", relay));
    server.release("unit/serverTime");
    ASSERT_TRUE(relay.settle());
    EXPECT_TRUE(server.calls("user/login").empty());
    EXPECT_FALSE(front().saveDataAfterLogin());

    server.setSwitchConfig(kNoHeartbeat);
    TMManager::sharedTMManager()->requestWithDictionary({}, TMManager::kSwitchConfig);
    ASSERT_TRUE(relay.settle());
    front().userCenterLoginAndSaveUserData();
    ASSERT_TRUE(relay.settle());
    EXPECT_EQ(coinsAndGems(ownCurrentSlot(server)), "100/1");
}

// The races of a recovery against the automatic log-in, with the server
// keeping each account's slots apart and the test choosing the order of the
// replies. The player has 100 coins and 1 gem; the diver's account holds its
// current save (9000 coins, 30 gems) and, but in one route, a previous
// version's (5000, 12); the device's own anonymous account a previous
// version's of 3000 coins and 5 gems. Whatever the order: the device's data
// reaches only the account its upload was made for, a recovery applies only
// what its own log-in read, and the next save lands in the account the
// device holds afterwards: the recovered one once its data is applied, else
// the device's own. A save asked for during the download sends no log-in of
// its own: it waits for the recovery and goes to the recovered account.
TEST_F(AccountFrontTest, RecoveryRacesLeaveEachAccountsSlotsToItsOwnData)
{
    const std::string diver = "diver@reef.example";
    const std::string anonymous = AccountEndpoints::kAnonymous;
    const std::string success = "User Data Recover Sucess";
    const std::string unknown = "User Data Recover Unknow Error";
    const std::string accountError = "User Data Recover Account Error";
    struct Route {
        const char* name;
        const char* laterStartReply; // answered after the other one
        bool recoveryAnsweredFirst; // of the two log-ins in flight
        bool automaticRefused;
        std::optional<std::string> anonymousUserName; // in the anonymous log-in's reply
        std::string account; // recovered; anonymous: the recovery without an account
        const char* password;
        bool previousSlot; // the diver's account holds one
        std::string message;
        const char* player; // coins/gems after the recovery
        const char* ownSlot; // the anonymous account's current slot then
        std::string nextSaveTo;
        // A scene exit asks for a save while the recovery's download is held.
        bool saveDuringDownload = false;
    };
    const Route routes[] = {
        { "the automatic log-in answered after the form's", "unit/serverTime", true, false, "", diver,
            "pearls42", true, success, "5000/12", "100/1", diver },
        { "the automatic log-in answered before the form's", "unit/serverTime", false, false, "", diver,
            "pearls42", true, success, "5000/12", "100/1", diver },
        { "the switch configuration answered after the server time", "unit/switchconfig", true, false, "",
            diver, "pearls42", true, success, "5000/12", "100/1", diver },
        { "no previous-version slot", "unit/serverTime", true, false, "", diver, "pearls42", false, unknown,
            "100/1", "100/1", anonymous },
        { "a wrong password, the anonymous reply unnamed, answered first", "unit/serverTime", false, false,
            std::nullopt, diver, "pearls43", true, accountError, "100/1", "100/1", anonymous },
        { "a wrong password, the anonymous reply unnamed, answered last", "unit/serverTime", true, false,
            std::nullopt, diver, "pearls43", true, accountError, "100/1", "100/1", anonymous },
        { "the automatic log-in refused first", "unit/serverTime", false, true, "", diver, "pearls42", true,
            success, "5000/12", "none", diver },
        { "the automatic log-in refused first, a save asked for during the download", "unit/serverTime", false,
            true, "", diver, "pearls42", true, success, "5000/12", "none", diver, true },
        { "the recovery without an account, the anonymous reply naming it", "unit/serverTime", true, false,
            "guest-1", anonymous, "", true, success, "3000/5", "100/1", anonymous },
    };
    const std::string key = TMUserCenterController::kUserDataKey;
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        CaseServer caseServer;
        AccountEndpoints& server = caseServer.endpoints;
        server.addUser(diver, "pearls42");
        server.putSlot(diver, key, "180", encipher(savedPlayer(9000, 30)));
        if (route.previousSlot) {
            server.putSlot(diver, key, "177", encipher(savedPlayer(5000, 12)));
        }
        server.putSlot(anonymous, key, "177", encipher(savedPlayer(3000, 5)));
        server.setAnonymousUserName(route.anonymousUserName);
        if (route.automaticRefused) {
            server.answerCall(
                "user/login", 0, replyOf(200, R"({"status":"fail","data":{"error_no":"10001"}})"));
        }
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->money().setInt(100);
        player->setGemNum(1);
        const auto playerNow = [player] {
            return std::to_string(player->money().intValue()) + "/"
                + std::to_string(player->gems().intValue());
        };

        // The automatic log-in and the recovery's, both in flight.
        server.hold("user/login");
        if (route.saveDuringDownload) {
            server.hold("storage/getdata");
        }
        velorin_test::FrontOutcomeRelay relay;
        ASSERT_TRUE(startWithTheReplyHeld(server, route.laterStartReply, relay));
        server.release(route.laterStartReply);
        ASSERT_TRUE(
            velorin_test::runFramesUntil([&server] { return server.calls("user/login").size() == 1; }));
        front().downloadDataWithUserName(route.account, route.password);
        ASSERT_TRUE(
            velorin_test::runFramesUntil([&server] { return server.calls("user/login").size() == 2; }));
        const std::size_t order[2]
            = { route.recoveryAnsweredFirst ? 1u : 0u, route.recoveryAnsweredFirst ? 0u : 1u };
        server.releaseCall("user/login", order[0]);
        ASSERT_TRUE(relay.settle(1));
        server.releaseCall("user/login", order[1]);
        server.release("user/login");
        if (route.saveDuringDownload) {
            // The device's own log-in, were it sent now, would be answered
            // before the download.
            ASSERT_TRUE(velorin_test::runFramesUntil(
                [&server] { return server.calls("storage/getdata").size() == 1; }));
            ASSERT_TRUE(relay.settle(1));
            ASSERT_TRUE(front().downloadingData());
            front().userCenterLoginAndSaveUserData();
            ASSERT_TRUE(relay.settle(1));
            server.release("storage/getdata");
        }
        ASSERT_TRUE(relay.settle());

        EXPECT_EQ(lastMessage(), route.message);
        EXPECT_EQ(playerNow(), route.player);
        EXPECT_FALSE(front().downloadingData());
        // The save asked for during the download lands in the recovered
        // account, with the recovered data.
        EXPECT_EQ(coinsAndGems(server.slot(diver, key, "180")), route.saveDuringDownload ? route.player : "9000/30");
        EXPECT_EQ(coinsAndGems(server.slot(anonymous, key, "180")), route.ownSlot);

        // The next scene exit.
        front().userCenterLoginAndSaveUserData();
        ASSERT_TRUE(relay.settle());
        EXPECT_EQ(coinsAndGems(server.slot(route.nextSaveTo, key, "180")), playerNow());
        const std::string& other = route.nextSaveTo == diver ? anonymous : diver;
        EXPECT_EQ(coinsAndGems(server.slot(other, key, "180")), other == diver ? "9000/30" : route.ownSlot);
        EXPECT_EQ(coinsAndGems(server.slot(anonymous, key, "177")), "3000/5");
        endCase();
    }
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
        { "whole data",
            [](AccountEndpoints& server) {
                server.putSlot(
                    AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", encipher(savedPlayer()));
            },
            success, 5000, 12 },
        { "coins of -5 skipped",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data["3"] = "-5";
                server.putSlot(AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", encipher(data));
            },
            success, 100, 12 },
        { "stage flags written as numbers",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data["8"] = Json::Value(Json::arrayValue);
                for (int flag : { 1, 1, 0 }) {
                    data["8"].append(flag);
                }
                server.putSlot(AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", encipher(data));
            },
            success, 5000, 12 },
        { "a stage flag that is no number",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data["8"][1] = "open";
                server.putSlot(AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", encipher(data));
            },
            unknown, 100, 1 },
        { "two-entry stage list",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data["8"].resize(2);
                server.putSlot(AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", encipher(data));
            },
            unknown, 100, 1 },
        { "an entry missing",
            [](AccountEndpoints& server) {
                Json::Value data = savedPlayer();
                data.removeMember("12");
                server.putSlot(AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", encipher(data));
            },
            unknown, 100, 1 },
        { "garbage",
            [](AccountEndpoints& server) {
                server.putSlot(
                    AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", "bm90IGVuY2lwaGVyZWQ=");
            },
            unknown, 100, 1 },
        { "no slot of that version",
            [](AccountEndpoints& server) {
                server.putSlot(
                    AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "176", encipher(savedPlayer()));
            },
            unknown, 100, 1 },
        { "log-in refused with 10004",
            [](AccountEndpoints& server) {
                server.putSlot(
                    AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", encipher(savedPlayer()));
                server.answer("user/login", replyOf(200, R"({"status":"fail","data":{"error_no":"10004"}})"));
            },
            account, 100, 1 },
        { "log-in without reply data",
            [](AccountEndpoints& server) {
                server.putSlot(
                    AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", encipher(savedPlayer()));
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
        endCase();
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
    // The recovery's question is still asked; its log-in cannot be sent, and
    // the player is told it failed. Nothing changes.
    front().recoverUserData();
    ASSERT_NE(TMUserDataController::sharedController()->getAlertView(), nullptr);
    TMUserDataController::sharedController()->getAlertView()->clickButton(1);
    EXPECT_EQ(lastMessage(), "User Data Recover Unknow Error");
    EXPECT_FALSE(front().downloadingData());
    velorin_test::runFramesFor(0.3);
    EXPECT_EQ(player->money().intValue(), 321);
}
