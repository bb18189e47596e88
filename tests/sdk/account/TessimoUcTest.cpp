/*
 * Checks the static TessimoUc account calls against the fixture's simulated account service and
 * recording delegate. Two tests need no engine: one covers how a user record becomes request
 * parameters, the other covers where the key pair comes from. The rest drive the engine through
 * start, registration, log-in and log-out, then read the delegate's outcomes and the service's
 * recorded calls. Calls made before initWithAppKey must leave no engine and no outcomes, and a
 * second start must keep the first engine.
 */
#include "sdk/account/TessimoUc.h"

#include "sdk/account/TMAccountKeys.h"

#include "tests/sdk/AccountFixture.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace velorin_test;

TEST(TessimoUcRecords, AUserRecordSendsItsTextsThatHaveAValueAndAlwaysItsNumbers)
{
    // Each case pairs a record with the exact parameter map getUserDict must build for it.
    struct Case {
        TMUserInfo user;
        TMManager::Parameters expected;
    };
    TMUserInfo named;
    named.userName = "fisher@example.com";
    named.password = "pw";
    named.age = 30;
    TMUserInfo full = named;
    full.userEmail = "fisher@example.com";
    // Assigning an empty nickname still counts as a value: unlike named, full's expected map
    // carries nickname with an empty text.
    full.nickName = "";
    full.phone = "555";
    full.fromID = "7";
    full.avatarURL = "http://example.com/a.png";
    full.gender = 1;
    // A negative platform passes through unchanged, as "-2".
    full.platform = -2;
    // The default record sends only the three numbers, each as "0", and no text at all.
    const Case cases[] = {
        { named,
            { { "user_name", "fisher@example.com" }, { "password", "pw" }, { "gender", "0" }, { "age", "30" },
                { "platform", "0" } } },
        { full,
            { { "user_name", "fisher@example.com" }, { "password", "pw" }, { "email", "fisher@example.com" },
                { "nickname", "" }, { "phone", "555" }, { "from_id", "7" }, { "avatar", "http://example.com/a.png" },
                { "gender", "1" }, { "age", "30" }, { "platform", "-2" } } },
        { TMUserInfo {}, { { "gender", "0" }, { "age", "0" }, { "platform", "0" } } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TessimoUc::getUserDict(c.user), c.expected);
    }
}

TEST(TessimoUcRecords, KeyPairsAreSettingsWithTheMakersDefaults)
{
    TempHome home;
    EXPECT_EQ(accountKeyPair(true).appKey, "C3E7A0B2-4F19-62DE-9A0C-5B3E81F7D024");
    EXPECT_EQ(accountKeyPair(true).secretKey, "E2611CB8F0DE8DD4B7FAB45AAEEAA62A0");
    EXPECT_EQ(accountKeyPair(false).appKey, "6D2F9E3A-B705-C1E8-4A6B-D93C07E5F182");
    EXPECT_EQ(accountKeyPair(false).secretKey, "1C060E1ADFEBA9B16ABE3FFB443F64F6F");
    // The environment setting overrides only the secret key of the false pair; the true pair keeps
    // its default, as the next check shows.
    ScopedEnv edition { "VELORIN_SETTING_AccountSecretKeyPhone", "EDITION" };
    EXPECT_EQ(accountKeyPair(false).secretKey, "EDITION");
    EXPECT_EQ(accountKeyPair(true).secretKey, "E2611CB8F0DE8DD4B7FAB45AAEEAA62A0");
}

TEST_F(AccountTest, NothingHappensBeforeTheEngineIsMade)
{
    TMUserInfo user;
    TessimoUc::setDelegate(&delegate);
    TessimoUc::loginWithTMUserInfo(&user);
    TessimoUc::getList(std::string("kTMUCUserDataKey"));
    TessimoUc::logout();
    TessimoUc::paidRecord();
    // None of the calls above creates the shared manager.
    EXPECT_EQ(TMManager::sharedTMManager(), nullptr);
    // The delegate set too early is not the engine's.
    TessimoUc::initWithAppKey(kAppKey, kSecretKey);
    EXPECT_EQ(engine().delegate(), nullptr);
    // Two frames later the delegate still has no outcome, so the ignored calls queued nothing for
    // it.
    frames(2);
    EXPECT_TRUE(delegate.outcomes.empty());
}

TEST_F(AccountTest, KeysAreTrimmedAndASecondStartChangesNothing)
{
    // Both keys arrive wrapped in spaces, tabs and newlines.
    TessimoUc::initWithAppKey(std::string(" \n") + kAppKey + "\t ", std::string("\n") + kSecretKey + " ");
    TessimoUc::setDelegate(&delegate);
    ASSERT_TRUE(waitForOutcomes(2));
    TMManager* first = TMManager::sharedTMManager();
    EXPECT_EQ(first->appKey(), kAppKey);
    EXPECT_EQ(first->secretKey(), kSecretKey);
    // A second start with other keys replaces neither the manager nor its keys.
    TessimoUc::initWithAppKey("other", "keys");
    EXPECT_EQ(TMManager::sharedTMManager(), first);
    EXPECT_EQ(first->appKey(), kAppKey);
    // The trimmed keys sign: the server finds the sign and token good.
    for (const auto& call : account.calls()) {
        // The serverTime call is the only one exempt from the token and sign checks.
        EXPECT_TRUE(call.path == "unit/serverTime" || (call.tokenHolds && call.signHolds)) << call.path;
    }
}

TEST_F(AccountTest, TheTestFlagCountsForRequestsAfterTheStart)
{
    // The flag is set before start, yet the switchconfig request made during start carries no test
    // parameter, while the later log-in carries "1".
    TessimoUc::isTest(true);
    startAndLogIn();
    auto configs = account.calls("unit/switchconfig");
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0].parameters.count("test"), 0u);
    auto logins = account.calls("user/login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].parameters["test"], "1");
    // The basic parameters go with it; none of them is empty but the carrier.
    for (const char* key : { "uid", "ost", "os", "jb", "sr", "gps", "net", "app", "sdk", "ckid", "wmac", "isp" }) {
        EXPECT_EQ(logins[0].parameters.count(key), 1u) << key;
    }
    EXPECT_EQ(logins[0].parameters["sdk"], TMManager::kSdkVersion);
    // The ckid value must be exactly 40 characters long.
    EXPECT_EQ(logins[0].parameters["ckid"].size(), 40u);
}

TEST_F(AccountTest, AMissingUserRecordIsReportedAndNotSent)
{
    start();
    ReportLog log;
    // Each null record writes one report line, two in all, and sends no request.
    TessimoUc::registerWithTMUserInfo(nullptr);
    TessimoUc::loginWithTMUserInfo(nullptr);
    EXPECT_EQ(log.lines(), (std::vector<std::string> { "User Information is invalid", "User Information is invalid" }));
    // A request answered later shows nothing went before it.
    TMUserInfo user;
    user.userName = "";
    user.password = "";
    TessimoUc::loginWithTMUserInfo(&user);
    // Three outcomes are expected: two from the start and one for the empty-name log-in, so
    // neither null record produced an outcome.
    ASSERT_TRUE(waitForOutcomes(3));
    EXPECT_TRUE(account.calls("user/register").empty());
    EXPECT_EQ(account.calls("user/login").size(), 1u);
}

TEST_F(AccountTest, RegistrationLogInAndLogOutRoundTrip)
{
    start();
    TMUserInfo user;
    user.userName = "fisher@example.com";
    user.password = "secret pw+";
    user.userEmail = "fisher@example.com";
    TessimoUc::registerWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(3));
    ASSERT_TRUE(delegate.outcomes.back().success);
    EXPECT_FALSE(delegate.outcomes.back().result.data["user_id"].asString().empty());
    // Registering the same name again fails with the name-taken error number.
    TessimoUc::registerWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(4));
    EXPECT_FALSE(delegate.outcomes.back().success);
    EXPECT_EQ(delegate.outcomes.back().result.data["error_no"].asString(), AccountEndpoints::kErrorNameTaken);

    TessimoUc::loginWithTMUserInfo(&user);
    ASSERT_TRUE(waitForOutcomes(5));
    ASSERT_TRUE(delegate.outcomes.back().success);
    EXPECT_EQ(engine().userName(), "fisher@example.com");
    // Log-in starts the heart timer; log-out must stop it again.
    EXPECT_TRUE(engine().hasHeartTimer());
    TessimoUc::logout();
    ASSERT_TRUE(waitForOutcomes(6));
    EXPECT_EQ(delegate.outcomes.back().result.requestCode, TMManager::kLogout);
    EXPECT_TRUE(delegate.outcomes.back().success);
    EXPECT_FALSE(engine().hasHeartTimer());
    // The kept log-in values stay.
    EXPECT_EQ(engine().loginToken(), account.loginTokenOf("fisher@example.com"));
}
