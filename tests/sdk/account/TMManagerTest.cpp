/*
 * Tests the account client, TMManager, through the TessimoUc calls against a loopback account
 * server. The first tests check the token, sign and scramble helpers against known vectors on both
 * the client and the server side, and check that a signed form survives the round trip. The
 * fixture tests follow the start sequence, whose switch-configuration and server-time outcomes are
 * the first two the delegate hears. They then cover log-ins, the heartbeat timer, save slots, bad
 * replies and offline failures, waiting on the delegate's outcome count. Several hold server
 * replies and release them one by one, to check that each outcome answers its own request and
 * which log-in sets the current session.
 */
#include "sdk/account/TMManager.h"

#include "tests/sdk/AccountFixture.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

using namespace velorin_test;

namespace {

// Copies the first count entries of a known-answer case into a parameter map; a repeated key keeps
// its last value.
TMManager::Parameters parametersOf(const known::AccountSignCase& c)
{
    TMManager::Parameters parameters;
    for (int i = 0; i < c.count; ++i) {
        parameters[c.entries[i].key] = c.entries[i].value;
    }
    return parameters;
}

// A reply carrying only the given body, with its other fields at their defaults.
Reply jsonReply(const std::string& body)
{
    Reply reply;
    reply.body = body;
    return reply;
}

// The log-in form's fields; an empty name and password log in anonymously.
TMUserInfo userInfo(const std::string& name, const std::string& password)
{
    TMUserInfo user;
    user.userName = name;
    user.password = password;
    return user;
}

} // namespace

TEST(AccountSigning, TokenSignAndScrambleAgreeWithTheVectorsOnBothSides)
{
    // Each vector is checked on both sides, the client's helper and the test server's, so the
    // loopback server judges the client by the same rules the vectors fix.
    for (const known::AccountTokenCase& c : known::kAccountToken) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(TMManager::tokenAt(c.time, c.appKey, c.secretKey), c.token);
        EXPECT_EQ(AccountEndpoints::tokenAt(c.time, c.appKey, c.secretKey), c.token);
    }
    for (const known::AccountSignCase& c : known::kAccountSign) {
        SCOPED_TRACE(c.joined);
        TMManager::Parameters parameters = parametersOf(c);
        EXPECT_EQ(TMManager::signOf(parameters, known::kAccountSignSecret), c.sign);
        EXPECT_EQ(AccountEndpoints::signOf(parameters, known::kAccountSignSecret), c.sign);
    }
    // ckEncode on the client and undoScramble on the server must be inverses for every pair.
    for (const known::TextPair& c : known::kSwap) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(TMManager::ckEncode(c.plain), c.encoded);
        EXPECT_EQ(AccountEndpoints::undoScramble(c.encoded), c.plain);
    }
}

TEST(AccountSigning, TheTokenCarriesTheLocalTimeMovedByTheServerOffset)
{
    // With the clock held at 1700000000, getToken must equal tokenAt of that time plus the offset;
    // for -600 that is 1699999400.
    CorvaneClock::fix(1700000000);
    for (std::int32_t offset : { 0, 12345, -600 }) {
        EXPECT_EQ(TMManager::getToken("key", "secret", offset), TMManager::tokenAt(1700000000 + offset, "key", "secret"));
    }
    CorvaneClock::release();
}

TEST(AccountSigning, SignedParametersDecodeOnTheServerWithAValidSign)
{
    // Values whose Base64 holds "+", "/" and "=", and text beyond ASCII.
    const TMManager::Parameters sets[] = {
        {},
        { { "key", "kTMUCUserDataKey" }, { "version", "180" }, { "data", "+/+/==\xff?>?>" } },
        { { "user_name", "fisher+1@example.com" }, { "nickname", "\xe9\xad\x9a \"quoted\"" }, { "Age", "30" } },
    };
    // The server decodes what the client encoded. It must find every parameter plus a sign
    // computed over the parameters without it, including for the empty set.
    for (const TMManager::Parameters& parameters : sets) {
        auto decoded = AccountEndpoints::decodeJsonData(TMManager::encodeJsonData(parameters, "secret"));
        ASSERT_TRUE(decoded);
        TMManager::Parameters expected = parameters;
        expected["sign"] = AccountEndpoints::signOf(parameters, "secret");
        EXPECT_EQ(*decoded, expected);
    }
}

TEST_F(AccountTest, ALogInBeforeTheSwitchConfigurationIsDroppedAndSentAfterIt)
{
    // Holding the switch-configuration reply lets the server-time outcome arrive first, so a
    // log-in made in between comes before the SDK is switched on.
    account.hold("unit/switchconfig");
    TessimoUc::initWithAppKey(kAppKey, kSecretKey);
    TessimoUc::setDelegate(&delegate);
    TMUserInfo user = userInfo("", "");
    TessimoUc::loginWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(1)); // the server time
    account.release("unit/switchconfig");
    // After the release the switch configuration turns shouldSDK on, but the earlier log-in was
    // dropped: it sent no request and produced no outcome.
    ASSERT_TRUE(waitForOutcomes(2));
    EXPECT_TRUE(engine().shouldSDK());
    EXPECT_TRUE(account.calls("user/login").empty());
    EXPECT_TRUE(delegate.of(TMManager::kLogin).empty());

    TessimoUc::loginWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(3));
    auto logins = account.calls("user/login");
    ASSERT_EQ(logins.size(), 1u);
    // The server recomputes the token and the sign from the request, and both match.
    EXPECT_TRUE(logins[0].tokenHolds);
    EXPECT_TRUE(logins[0].signHolds);
    // The empty password goes out as the MD5 of the empty text.
    EXPECT_EQ(logins[0].parameters["password"], "d47674ac2c7e54972b55dccb0338e717");
    ASSERT_EQ(delegate.of(TMManager::kLogin).size(), 1u);
    const TMUCReslut result = delegate.of(TMManager::kLogin)[0].result;
    EXPECT_EQ(result.reason, "ok");
    // The login token stays with the client and is left out of the data the delegate sees, while
    // url_to is passed on.
    EXPECT_FALSE(result.data.isMember("login_token"));
    EXPECT_EQ(result.data["url_to"].asString(), AccountEndpoints::kUrlTo);
    EXPECT_EQ(engine().loginToken(), account.loginTokenOf(AccountEndpoints::kAnonymous));
}

TEST_F(AccountTest, TheServerTimeSetsTheOffsetThatLaterTokensCarry)
{
    start();
    // dValue holds the kServerAhead offset once the server time has arrived.
    EXPECT_EQ(engine().dValue(), kServerAhead);
    auto starts = account.calls("unit/switchconfig");
    ASSERT_EQ(starts.size(), 1u);
    // The switch configuration went out with the bare local time, before the offset was known.
    EXPECT_EQ(starts[0].tokenTime, kLocalTime) << "sent before the server time was known";
    TMUserInfo user = userInfo("", "");
    TessimoUc::loginWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(3));
    auto logins = account.calls("user/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(logins[0].tokenHolds);
    // Later tokens carry the local time moved by kServerAhead.
    EXPECT_EQ(logins[0].tokenTime, kLocalTime + kServerAhead);
}

// The seconds as a number serve as well as the text of them, and the log-in
// that follows carries the server's time.
TEST_F(AccountTest, AServerTimeGivenAsANumberSetsTheOffset)
{
    account.answer("unit/serverTime",
        jsonReply(R"({"status":"ok","data":)" + std::to_string(kLocalTime + kServerAhead) + "}"));
    start();
    auto outcomes = delegate.of(TMManager::kServerTime);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].success);
    EXPECT_EQ(engine().dValue(), kServerAhead);
    TMUserInfo user = userInfo("", "");
    TessimoUc::loginWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(3));
    ASSERT_EQ(delegate.of(TMManager::kLogin).size(), 1u);
    EXPECT_TRUE(delegate.of(TMManager::kLogin)[0].success);
    auto logins = account.calls("user/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].tokenTime, kLocalTime + kServerAhead);
}

TEST_F(AccountTest, BadRepliesReachTheDelegateAsFailuresWithOneReportLine)
{
    struct Case {
        const char* path;
        int type;
        const char* body;
    };
    // Each of these fails. For the server time: values out of range, trailing letters, a fraction,
    // a boolean, a missing value, or a reply that is not JSON. For the switch configuration: an
    // array, an unknown or non-text status, or data that is not an object.
    const Case cases[] = {
        { "unit/serverTime", TMManager::kServerTime, R"({"status":"ok","data":"99999999999"})" },
        { "unit/serverTime", TMManager::kServerTime, R"({"status":"ok","data":"-5"})" },
        { "unit/serverTime", TMManager::kServerTime, R"({"status":"ok","data":"12ab"})" },
        { "unit/serverTime", TMManager::kServerTime, R"({"status":"ok","data":-5})" },
        { "unit/serverTime", TMManager::kServerTime, R"({"status":"ok","data":1800000000.5})" },
        { "unit/serverTime", TMManager::kServerTime, R"({"status":"ok","data":true})" },
        { "unit/serverTime", TMManager::kServerTime, R"({"status":"ok"})" },
        { "unit/serverTime", TMManager::kServerTime, "<html>busy</html>" },
        { "unit/switchconfig", TMManager::kSwitchConfig, R"([{"status":"ok"}])" },
        { "unit/switchconfig", TMManager::kSwitchConfig, R"({"status":"maybe","data":{}})" },
        { "unit/switchconfig", TMManager::kSwitchConfig, R"({"status":1,"data":{}})" },
        { "unit/switchconfig", TMManager::kSwitchConfig, R"({"status":"ok","data":"on"})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.body);
        account.answer(c.path, jsonReply(c.body));
        ReportLog log;
        delegate.outcomes.clear();
        start();
        auto outcomes = delegate.of(c.type);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_FALSE(outcomes[0].success);
        EXPECT_EQ(outcomes[0].result.reason, "fail");
        EXPECT_TRUE(outcomes[0].result.data.isNull());
        // A failed server time leaves the offset at 0. A failed switch configuration leaves the
        // server-time offset set and the SDK off.
        EXPECT_EQ(engine().dValue(), c.type == TMManager::kServerTime ? 0 : kServerAhead);
        EXPECT_FALSE(engine().shouldSDK() && c.type == TMManager::kSwitchConfig);
        EXPECT_GE(log.lines().size(), 1u);
        EXPECT_LE(log.lines().size(), 2u) << log.text(); // the reader's line may come too
        // Between cases the client is purged and the failed path gets its good reply back, so the
        // next case's other request succeeds.
        TessimoUc::purge();
        account.answer(c.path, jsonReply(c.type == TMManager::kServerTime
                ? R"({"status":"ok","data":"1800012345"})"
                : R"({"status":"ok","data":{"general":1,"heartbeat":5,"storage":1}})"));
    }
}

TEST_F(AccountTest, TheHeartbeatRunsAtTheConfiguredIntervalOnTheFixedClock)
{
    struct Case {
        const char* config;
        bool beats;
    };
    // A heartbeat interval of 5 starts the timer, and the run-loop steps below show 300 s between
    // beats. An interval of 0, or none, leaves no timer.
    const Case cases[] = {
        { R"({"general":1,"heartbeat":5,"storage":1})", true },
        { R"({"general":1,"heartbeat":0,"storage":1})", false },
        { R"({"general":1,"storage":1})", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.config);
        account.setSwitchConfig(c.config);
        account.addUser("fisher+1@example.com", "pw");
        start();
        TMUserInfo user = userInfo("fisher+1@example.com", "pw");
        size_t before = account.calls("user/heartbeat").size();
        TessimoUc::loginWithTMUserInfo(&user);
        ASSERT_TRUE(waitForOutcomes(3));
        EXPECT_EQ(engine().hasHeartTimer(), c.beats);
        if (c.beats) {
            // One at once, the next after 300 s.
            ASSERT_TRUE(deliverUntil([&] { return account.calls("user/heartbeat").size() == before + 1; }));
            auto beat = account.calls("user/heartbeat").back();
            EXPECT_EQ(beat.method, "GET");
            EXPECT_EQ(beat.parameters["user_name"], "fisher+1@example.com");
            // login_time is the server's time, the local time plus kServerAhead.
            EXPECT_EQ(beat.parameters["login_time"], std::to_string(kLocalTime + kServerAhead));
            EXPECT_FALSE(beat.parameters["user_id"].empty());
            EXPECT_EQ(beat.parameters["app"], kAppKey);
            // The run loop's timer, with no frame and a paused director.
            director->pause();
            // 299.5 s falls just short of the 300 s interval, so no second beat may have gone yet.
            runLoopFor(299.5);
            // Anything sent meanwhile goes out before a request made now.
            TessimoUc::paidRecord();
            ASSERT_TRUE(waitForOutcomes(4));
            EXPECT_EQ(account.calls("user/heartbeat").size(), before + 1);
            // One more second passes the 300 s mark and brings the second beat.
            runLoopFor(1.0);
            ASSERT_TRUE(deliverUntil([&] { return account.calls("user/heartbeat").size() == before + 2; }));
            director->resume();
        } else {
            // 600 s, two whole intervals, still brings no beat when none is configured.
            runLoopFor(600.0);
            TessimoUc::paidRecord();
            ASSERT_TRUE(waitForOutcomes(4));
            EXPECT_EQ(account.calls("user/heartbeat").size(), before);
        }
        // A heartbeat's outcome never reaches the delegate.
        EXPECT_TRUE(delegate.of(TMManager::kHeartbeat).empty());
        TessimoUc::purge();
        delegate.outcomes.clear();
    }
}

TEST_F(AccountTest, ErrorNumber10011InAReplyStopsTheHeartbeatAndIsReported)
{
    startAndLogIn();
    ASSERT_TRUE(engine().hasHeartTimer());
    // Error number 10011 in any reply stops the heartbeat timer, and the call still fails to the
    // delegate with the error data.
    account.answer("storage/getList",
        jsonReply(R"({"status":"fail","data":{"error_no":"10011"}})"));
    TessimoUc::getList(std::string("kTMUCUserDataKey"));
    ASSERT_TRUE(waitForOutcomes(4));
    const auto& outcome = delegate.outcomes.back();
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.result.requestCode, TMManager::kGetList);
    EXPECT_EQ(outcome.result.reason, "fail");
    EXPECT_EQ(outcome.result.data["error_no"].asString(), "10011");
    EXPECT_FALSE(engine().hasHeartTimer());
}

TEST_F(AccountTest, SessionRequestsWithoutALogInOrItsNodeSendAndReportNothing)
{
    start();
    // No log-in yet.
    TessimoUc::getList(std::string("kTMUCUserDataKey"));
    TessimoUc::saveData(std::string("kTMUCUserDataKey"), std::string("180"), std::string("data"));
    TessimoUc::logout();
    TessimoUc::paidRecord();
    // A log-in whose reply names no node.
    account.answer("user/login",
        jsonReply(R"({"status":"ok","data":{"login_token":"t","user_id":"1","login_time":"5"}})"));
    TMUserInfo user = userInfo("", "");
    TessimoUc::loginWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(3));
    // The token is taken even though the reply names no node, yet the storage and order calls
    // after it still send nothing.
    EXPECT_EQ(engine().loginToken(), "t");
    TessimoUc::getData(std::string("kTMUCUserDataKey"), std::string("177"));
    TessimoUc::paidRecord();
    // A request that is answered comes back after anything sent before it.
    TessimoUc::registerWithTMUserInfo(&user);
    // The fourth outcome is the register, so no outcome came from the calls made before it.
    ASSERT_TRUE(waitForOutcomes(4));
    EXPECT_EQ(delegate.outcomes.back().result.requestCode, TMManager::kRegister);
    for (const char* path : { "storage/getList", "storage/save", "storage/getdata", "user/logout", "order/record" }) {
        EXPECT_TRUE(account.calls(path).empty()) << path;
    }
}

TEST_F(AccountTest, SaveSlotsAreKeptPerVersionAndReadBack)
{
    startAndLogIn();
    // Base64-like data survives the form.
    const std::string saved = "XbUAr7fpQ8od5+DVyupi1iQ/==";
    TessimoUc::saveData(std::string("kTMUCUserDataKey"), std::string("180"), saved);
    ASSERT_TRUE(waitForOutcomes(4));
    EXPECT_TRUE(delegate.outcomes.back().success);
    EXPECT_EQ(account.slot(AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "180"), saved);
    auto save = account.calls("storage/save").back();
    // The node named by the log-in reply goes with each storage call, together with the current
    // login token.
    EXPECT_EQ(save.urlTo, AccountEndpoints::kUrlTo);
    EXPECT_EQ(save.parameters["login_token"], account.loginTokenOf(AccountEndpoints::kAnonymous));

    account.putSlot(AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "177", "older");
    struct Case {
        const char* version;
        bool success;
        const char* data; // the text, or the error number
    };
    // Three reads: a stored older version, the one just saved, and a version never saved, which
    // fails with the server's error number 10005.
    const Case cases[] = { { "177", true, "older" }, { "180", true, saved.c_str() }, { "999", false, "10005" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        size_t count = delegate.outcomes.size();
        TessimoUc::getData(std::string("kTMUCUserDataKey"), std::string(c.version));
        ASSERT_TRUE(waitForOutcomes(count + 1));
        const auto& outcome = delegate.outcomes.back();
        EXPECT_EQ(outcome.result.requestCode, TMManager::kGetData);
        EXPECT_EQ(outcome.success, c.success);
        EXPECT_EQ(c.success ? outcome.result.data.asString() : outcome.result.data["error_no"].asString(), c.data);
    }
}

TEST_F(AccountTest, AWrongPasswordFailsWithTheServersErrorNumber)
{
    account.addUser("fisher@example.com", "right");
    start();
    TMUserInfo user = userInfo("fisher@example.com", "wrong");
    TessimoUc::loginWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(3));
    const auto& outcome = delegate.outcomes.back();
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.result.reason, "fail");
    EXPECT_EQ(outcome.result.data["error_no"].asString(), AccountEndpoints::kErrorLogin);
    EXPECT_TRUE(engine().loginToken().empty());
    // The password never goes out as it is.
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_EQ(request.body.find("wrong"), std::string::npos);
        EXPECT_EQ(request.query.find("wrong"), std::string::npos);
    }
    EXPECT_EQ(account.calls("user/login").back().parameters["password"], AccountEndpoints::md5Hex("wrong"));
}

TEST_F(AccountTest, OfflineEveryCallFailsWithPleaseCheckNetworkWithoutHoldingTheFrame)
{
    // Points the client at port 1 of the loopback address, where the test expects no server, so
    // every request fails at the network.
    ScopedEnv offline { "VELORIN_SETTING_AccountServer", "http://127.0.0.1:1/v0/" };
    TessimoUc::initWithAppKey(kAppKey, kSecretKey);
    TessimoUc::setDelegate(&delegate);
    // The start returns before any outcome; a frame goes by meanwhile.
    EXPECT_TRUE(delegate.outcomes.empty());
    // This frame passes while the requests are still out, showing that the start does not hold the
    // frame.
    frame();
    ASSERT_TRUE(waitForOutcomes(2));
    for (const auto& outcome : delegate.outcomes) {
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.result.reason, "please check network");
        EXPECT_TRUE(outcome.result.data.isNull());
    }
    // Each start request fails once, and the SDK stays off.
    EXPECT_EQ(delegate.of(TMManager::kSwitchConfig).size(), 1u);
    EXPECT_EQ(delegate.of(TMManager::kServerTime).size(), 1u);
    EXPECT_FALSE(engine().shouldSDK());
}

TEST_F(AccountTest, ANetworkFailureStopsTheHeartbeatAndAFailedHeartbeatIsNeverReported)
{
    startAndLogIn();
    ASSERT_TRUE(engine().hasHeartTimer());
    {
        ScopedEnv offline { "VELORIN_SETTING_AccountServer", "http://127.0.0.1:1/v0/" };
        // The heartbeat restarted here goes to the unreachable server. That failure stops the
        // timer and is never reported, while the getList failure is.
        engine().startHeart();
        TessimoUc::getList(std::string("kTMUCUserDataKey"));
        ASSERT_TRUE(waitForOutcomes(4));
    }
    EXPECT_EQ(delegate.outcomes.back().result.requestCode, TMManager::kGetList);
    EXPECT_EQ(delegate.outcomes.back().result.reason, "please check network");
    EXPECT_FALSE(engine().hasHeartTimer());
    EXPECT_TRUE(delegate.of(TMManager::kHeartbeat).empty());
}

TEST_F(AccountTest, EveryRequestGoesUnderTheConfiguredBaseAddressHttpsIncluded)
{
    ScopedEnv secure { "VELORIN_SETTING_AccountServer", "https://127.0.0.1:1/v0/" };
    TessimoUc::initWithAppKey(kAppKey, kSecretKey);
    // Each request type maps to its path under the configured base address, with the https scheme
    // kept.
    const std::pair<int, const char*> cases[] = {
        { TMManager::kServerTime, "unit/serverTime" },
        { TMManager::kLogin, "user/login" },
        { TMManager::kHeartbeat, "user/heartbeat" },
        { TMManager::kGetLastestData, "storage/getLastestData" },
        { TMManager::kPaidRecord, "order/record" },
    };
    for (const auto& [type, path] : cases) {
        EXPECT_EQ(engine().getURL(type), std::string("https://127.0.0.1:1/v0/") + path);
    }
    // kRequestTypeCount lies past the last type and gives an empty address.
    EXPECT_EQ(engine().getURL(TMManager::kRequestTypeCount), "");
}

// With two log-ins in flight each outcome answers its own request, whichever
// reply comes first: a log-in made aside hands its session to the caller
// only, and a request sent with that session reaches that account's slots
// while the current session stays the device's.
TEST_F(AccountTest, EachLogInsOutcomeAnswersItsOwnRequestInEitherOrder)
{
    account.addUser("fisher@example.com", "pw");
    start();
    TMUserInfo anonymous = userInfo("", "");
    TMUserInfo fisher = userInfo("fisher@example.com", "pw");
    for (bool asideFirst : { true, false }) {
        SCOPED_TRACE(asideFirst ? "the aside log-in answered first" : "the own log-in answered first");
        // Counts are taken at the start of each pass, since calls and outcomes accumulate across
        // both passes.
        const size_t before = account.calls("user/login").size();
        const size_t heard = delegate.outcomes.size();
        account.hold("user/login");
        // Each sent once the one before has arrived, so that the server's
        // count of them is their sending order.
        const int own = TessimoUc::loginWithTMUserInfo(&anonymous);
        ASSERT_TRUE(deliverUntil([&] { return account.calls("user/login").size() == before + 1; }));
        const int aside = TessimoUc::loginAsideWithTMUserInfo(&fisher);
        ASSERT_GT(own, 0);
        ASSERT_GT(aside, own);
        ASSERT_TRUE(deliverUntil([&] { return account.calls("user/login").size() == before + 2; }));
        // releaseCall takes a held call's index in arrival order: before is the own log-in and
        // before + 1 the aside one.
        account.releaseCall("user/login", asideFirst ? before + 1 : before);
        ASSERT_TRUE(waitForOutcomes(heard + 1));
        account.releaseCall("user/login", asideFirst ? before : before + 1);
        ASSERT_TRUE(waitForOutcomes(heard + 2));
        account.release("user/login");

        std::optional<TMSession> fisherSession;
        for (size_t i = heard; i < heard + 2; ++i) {
            const TMUCReslut& result = delegate.outcomes[i].result;
            ASSERT_TRUE(delegate.outcomes[i].success);
            ASSERT_TRUE(result.session);
            // Each session names the request that made it, and its token belongs to the account
            // that request logged in.
            EXPECT_EQ(result.session->loginRequest, result.requestId);
            const std::string& expected = result.requestId == aside ? fisher.userName.value() : "";
            EXPECT_EQ(result.session->loginToken, account.loginTokenOf(expected));
            if (result.requestId == aside) {
                fisherSession = result.session;
            }
        }
        EXPECT_EQ(delegate.outcomes[heard].result.requestId, asideFirst ? aside : own);
        ASSERT_TRUE(fisherSession);
        // Whichever reply came first, the current session stays the anonymous one.
        EXPECT_EQ(engine().loginToken(), account.loginTokenOf(AccountEndpoints::kAnonymous));

        // Passing the aside session sends this save to fisher's slot, while the second save, given
        // no session, uses the current one. The text differs per pass, so the second pass shows an
        // overwrite.
        const int save = TessimoUc::saveData(std::string("kTMUCUserDataKey"), std::string("180"),
            std::string(asideFirst ? "fisher's" : "fisher's again"), &*fisherSession);
        TessimoUc::saveData(std::string("kTMUCUserDataKey"), std::string("180"), std::string("the device's"));
        ASSERT_TRUE(waitForOutcomes(heard + 4));
        // The two saves' replies come in either order.
        EXPECT_TRUE(std::any_of(delegate.outcomes.begin() + static_cast<long>(heard) + 2, delegate.outcomes.end(),
            [save](const RecordingAccountDelegate::Outcome& outcome) {
                return outcome.success && outcome.result.requestId == save;
            }));
        EXPECT_EQ(account.slot(fisher.userName.value(), "kTMUCUserDataKey", "180"),
            asideFirst ? "fisher's" : "fisher's again");
        EXPECT_EQ(account.slot(AccountEndpoints::kAnonymous, "kTMUCUserDataKey", "180"), "the device's");
    }
}

// Of two log-ins, the one asked for last holds the current session even when
// its reply comes first; an aside session adopted later takes over only when
// its log-in was asked for after the current one's.
TEST_F(AccountTest, TheLogInAskedForLastHoldsTheCurrentSession)
{
    account.addUser("fisher@example.com", "pw");
    start();
    TMUserInfo anonymous = userInfo("", "");
    TMUserInfo fisher = userInfo("fisher@example.com", "pw");
    account.hold("user/login");
    // Each sent once the one before has arrived, so that the server's count
    // of them is their sending order.
    const auto arrived = [this](size_t count) {
        return deliverUntil([&] { return account.calls("user/login").size() == count; });
    };
    // Three log-ins are asked for in this order: fisher aside, fisher, then anonymous.
    const int early = TessimoUc::loginAsideWithTMUserInfo(&fisher);
    ASSERT_TRUE(arrived(1));
    TessimoUc::loginWithTMUserInfo(&fisher);
    ASSERT_TRUE(arrived(2));
    TessimoUc::loginWithTMUserInfo(&anonymous);
    ASSERT_TRUE(arrived(3));
    // Replies are released newest first, so the outcome count reaches 5 - call each time: 3, then
    // 4, then 5.
    for (size_t call : { 2, 1, 0 }) {
        account.releaseCall("user/login", call);
        ASSERT_TRUE(waitForOutcomes(5 - call));
    }
    account.release("user/login");
    const std::string anonymousToken = account.loginTokenOf(AccountEndpoints::kAnonymous);
    // The anonymous log-in was asked for last, so it holds the session although its reply came
    // first.
    EXPECT_EQ(engine().loginToken(), anonymousToken);
    ASSERT_EQ(delegate.outcomes.back().result.requestId, early);
    // Adopting the early aside session changes nothing, because its log-in was asked for before
    // the current one.
    TessimoUc::adoptSession(*delegate.outcomes.back().result.session);
    EXPECT_EQ(engine().loginToken(), anonymousToken);

    // This aside log-in is asked for after the current one, so adopting its session takes over:
    // token and user name become fisher's, and the heartbeat goes on for that account.
    TessimoUc::loginAsideWithTMUserInfo(&fisher);
    ASSERT_TRUE(waitForOutcomes(6));
    EXPECT_EQ(engine().loginToken(), anonymousToken);
    TessimoUc::adoptSession(*delegate.outcomes.back().result.session);
    EXPECT_EQ(engine().loginToken(), account.loginTokenOf("fisher@example.com"));
    EXPECT_EQ(engine().userName(), "fisher@example.com");
    // The heartbeat goes on with the adopted account.
    EXPECT_TRUE(engine().hasHeartTimer());
    ASSERT_TRUE(deliverUntil([&] {
        auto beats = account.calls("user/heartbeat");
        return !beats.empty() && beats.back().parameters["user_name"] == "fisher@example.com";
    }));
}
