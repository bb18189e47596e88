// The push token's report to the game server and the about screen's reward
// request, against the loopback test server: the report goes out once a
// calendar day, signed as the server checks it; a registration that fails
// is reported to the reward host; a reward reply credits only a plain
// positive number in range, once per install, and a held server never
// stops the frames.
#include "shell/AppController.h"

#include "engine2d/platform/HttpClient.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/UserDefaults.h"
#include "game/player/PlayerActor.h"
#include "shell/DeviceTokenReport.h"
#include "shell/LaunchNotices.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/ReportLog.h"
#include "tests/support/RewardEndpoints.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

using velorin_test::Reply;
using velorin_test::RewardEndpoints;

// The fixture extends the player fixture. It points both the game-server and reward-host settings
// at one loopback TestServer, whose RewardEndpoints answer and record token, failure and reward
// requests, and it names the built bundle so the version is read from there. The requests finish
// on later frames, not inside the call, so tests start the launch notices or a redeem on an
// AppController and then run frames until the server has seen what they expect. The token, the day
// of the last report and the reward's credited flag persist through the standard user defaults.
// TearDown releases held replies and drains the main-thread queue before the settings go, so no
// late reply reaches the next test.
class TokenAndRewardTest : public velorin_test::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        setenv("VELORIN_SETTING_RewardHost", server.url().c_str(), 1);
        // The launch reports the token before the shell answers the game's
        // port: the version comes from the bundle itself.
        services.version = "";
        // VELORIN_BUILT_BUNDLE comes from the build, so the version "1.8.0" checked below is
        // whatever that bundle's Info.plist holds.
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
    }

    void TearDown() override
    {
        server.release(RewardEndpoints::kTokenPath);
        server.release(RewardEndpoints::kRewardPath);
        // Running frames after the release lets the freed replies finish before the queue is
        // drained.
        velorin_test::runFramesFor(0.05);
        engine2d::MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_GameServer");
        unsetenv("VELORIN_SETTING_RewardHost");
        unsetenv("VELORIN_SETTING_PushRegistration");
        unsetenv("VELORIN_BUNDLE");
        PlayerTest::TearDown();
    }

    static engine2d::UserDefaults& defaults() { return engine2d::UserDefaults::standardUserDefaults(); }

    static int coins() { return PlayerActor::sharedPlayerActor()->money().intValue(); }

    // Launches and waits until the token report count reaches `reports`.
    bool launchUntilReports(std::size_t reports)
    {
        startLaunchNotices(controller);
        return velorin_test::runFramesUntil([&] { return endpoints.tokenReports().size() >= reports; });
    }

    // Members are built in declaration order: the server must exist before endpoints takes a
    // reference to it.
    velorin_test::TestServer server;
    RewardEndpoints endpoints { server };
    AppController controller;
};

TEST_F(TokenAndRewardTest, TheTokenDescriptionIsCleaned)
{
    const std::pair<const char*, const char*> cases[] = {
        { "<0a1b2c3d 4e5f6a7b>", "0a1b2c3d4e5f6a7b" },
        { "<0a1b2c3d>", "0a1b2c3d" },
        { "<>", "" },
        { "", "" },
    };
    for (const auto& [description, token] : cases) {
        EXPECT_EQ(DeviceTokenReport::cleanToken(description), token) << description;
    }
}

TEST_F(TokenAndRewardTest, TheTokenIsReportedOnceADaySignedAsTheServerChecksIt)
{
    endpoints.answerToken("500");
    const int before = coins();
    ASSERT_TRUE(launchUntilReports(1));
    EXPECT_EQ(endpoints.signedTokenReports(), 1);
    EXPECT_EQ(endpoints.badlySignedTokenReports(), 0);
    const velorin_test::RecordedRequest report = endpoints.tokenReports().front();
    // The query key is read exactly as the request spells it. The token is 64 lowercase hex
    // characters.
    const std::string token = report.queryValue("tockenid").value_or("");
    EXPECT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_EQ(report.queryValue("udid"), engine2d::InstallId::get());
    // With services.version empty, the version comes from the bundle.
    EXPECT_EQ(report.queryValue("version"), "1.8.0");
    EXPECT_EQ(report.queryValue("device"), "iphone");
    EXPECT_EQ(report.queryValue("appid"), "1000000001");
    EXPECT_TRUE(report.queryValue("macaddress").has_value());
    std::string stored;
    ASSERT_TRUE(defaults().stringForKey(DeviceTokenReport::kTokenKey, stored));
    EXPECT_EQ(stored, token);

    velorin_test::runFramesFor(0.2);
    // The token reply "500" must not be taken as a reward.
    EXPECT_EQ(coins(), before) << "the report's reply credits nothing";

    EXPECT_FALSE(controller.needSendDeviceTokenToServer());
    startLaunchNotices(controller);
    velorin_test::runFramesFor(0.2);
    EXPECT_EQ(endpoints.tokenReports().size(), 1u) << "the same day sends nothing";

    // The last report was yesterday.
    defaults().setInteger(DeviceTokenReport::kDateKey, static_cast<long long>(std::time(nullptr)) - 86400);
    EXPECT_TRUE(controller.needSendDeviceTokenToServer());
    ASSERT_TRUE(launchUntilReports(2));
    EXPECT_EQ(endpoints.signedTokenReports(), 2);
    EXPECT_EQ(endpoints.tokenReports().back().queryValue("tockenid"), token) << "one token per install";
}

TEST_F(TokenAndRewardTest, AStoredDayThatIsNoDateAsksForAReport)
{
    // A stored day that is not a number, is empty, or mixes digits and letters is treated as no
    // report yet, and so is a missing key.
    const char* stored[] = { "yesterday", "", "12ab" };
    for (const char* text : stored) {
        defaults().setString(DeviceTokenReport::kDateKey, text);
        EXPECT_TRUE(controller.needSendDeviceTokenToServer()) << text;
    }
    defaults().removeObjectForKey(DeviceTokenReport::kDateKey);
    EXPECT_TRUE(controller.needSendDeviceTokenToServer());
}

TEST_F(TokenAndRewardTest, TheTokenFileIsTheUsersOnly)
{
    ASSERT_TRUE(launchUntilReports(1));
    struct stat info;
    ASSERT_EQ(stat((home.path() + "/Library/PushToken").c_str(), &info), 0);
    // Only the permission bits are compared, and they must be read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(TokenAndRewardTest, AFailedRegistrationIsReportedToTheRewardHostAndNotTheServer)
{
    setenv("VELORIN_SETTING_PushRegistration", "fail", 1);
    velorin_test::ReportLog log;
    startLaunchNotices(controller);
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return endpoints.failureReports().size() == 1; }));
    const std::string error = endpoints.failureReports().front().queryValue("tokenid").value_or("");
    // The failure's error text travels in the tokenid field. The query must carry no raw space, so
    // the text is encoded.
    EXPECT_NE(error.find("PushRegistration"), std::string::npos) << error;
    EXPECT_EQ(endpoints.failureReports().front().query.find(' '), std::string::npos) << "encoded";
    EXPECT_TRUE(endpoints.tokenReports().empty());
    EXPECT_NE(log.text().find("push registration failed"), std::string::npos) << log.text();
}

TEST_F(TokenAndRewardTest, OnlyAPlainNumberInRangeIsCredited)
{
    struct Case {
        const char* what;
        int status;
        const char* body;
        const char* contentType;
        int credited;
    };
    const Case cases[] = {
        { "a number", 200, "150", "text/plain", 150 },
        { "a number between blanks", 200, " 42\n", "text/plain", 42 },
        { "a failure status", 500, "150", "text/plain", 0 },
        { "a malformed body", 200, "15abc", "text/plain", 0 },
        { "a leading number in text", 200, "7 coins", "text/plain", 0 },
        { "an HTML error page", 200, "<html><body>500 Internal Server Error</body></html>", "text/html", 0 },
        { "nothing", 200, "0", "text/plain", 0 },
        { "a negative number", 200, "-5", "text/plain", 0 },
        { "more than a reward", 200, "100001", "text/plain", 0 },
        { "an overflowing number", 200, "99999999999999999999", "text/plain", 0 },
        { "an empty body", 200, "", "text/plain", 0 },
    };
    for (const Case& c : cases) {
        // The credited flag is cleared each round, or only the first case could ever credit.
        defaults().removeObjectForKey("RewardApplyCredited");
        PlayerActor::sharedPlayerActor()->money().setInt(100);
        services.alerts.clear();
        Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        reply.contentType = c.contentType;
        endpoints.answerReward(reply);
        const std::size_t sent = endpoints.rewardRequests().size();
        velorin_test::ReportLog log;
        controller.requestRedeem();
        // Every case ends with either an alert for a credit or a log line for a refusal.
        ASSERT_TRUE(velorin_test::runFramesUntil([&] { return !services.alerts.empty() || !log.lines().empty(); }))
            << c.what;
        EXPECT_EQ(coins(), 100 + c.credited) << c.what;
        EXPECT_EQ(services.alerts.size(), c.credited > 0 ? 1u : 0u) << c.what;
        // Each case sends exactly one request, carrying the install id.
        ASSERT_EQ(endpoints.rewardRequests().size(), sent + 1) << c.what;
        EXPECT_EQ(endpoints.rewardRequests().back().queryValue("udid"), engine2d::InstallId::get());
    }
}

TEST_F(TokenAndRewardTest, AnInstallIsRewardedOnce)
{
    Reply reply;
    reply.body = "150";
    reply.contentType = "text/plain";
    endpoints.answerReward(reply);
    PlayerActor::sharedPlayerActor()->money().setInt(100);
    controller.requestRedeem();
    // 100 coins plus the reward of 150 gives 250.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return coins() == 250; }));
    ASSERT_EQ(services.alerts.size(), 1u);
    // The part before "|" is the alert's title, left empty here.
    EXPECT_EQ(services.alerts[0], "|You got 150 coins!") << "no title, the amount in the message";

    velorin_test::ReportLog log;
    controller.requestRedeem();
    velorin_test::runFramesFor(0.2);
    EXPECT_EQ(coins(), 250);
    EXPECT_EQ(endpoints.rewardRequests().size(), 1u) << "nothing more is asked";
    // A second redeem on a credited install sends no request and logs one line.
    EXPECT_EQ(log.lines().size(), 1u) << log.text();

    // A reply that arrives with no request of its own in flight credits nothing.
    defaults().removeObjectForKey("RewardApplyCredited");
    engine2d::HttpResponse stray;
    stray.completed = true;
    stray.status = 200;
    stray.body = "150";
    // With the flag cleared but no request in flight, the stray reply is still ignored.
    controller.requestFinished(stray);
    EXPECT_EQ(coins(), 250);
}

TEST_F(TokenAndRewardTest, HeldServersStopNoFrameAndATimedOutRewardCreditsNothing)
{
    server.hold(RewardEndpoints::kTokenPath);
    server.hold(RewardEndpoints::kRewardPath);
    Reply reply;
    reply.body = "150";
    reply.contentType = "text/plain";
    endpoints.answerReward(reply);
    PlayerActor::sharedPlayerActor()->money().setInt(100);
    velorin_test::ReportLog log;
    startLaunchNotices(controller);
    controller.requestRedeem();
    controller.requestRedeem();
    // The two requests are the launch's token report and one reward request. The second redeem
    // adds none while the first is in flight.
    ASSERT_TRUE(server.waitForRequests(2));
    int frames = 0;
    // Ten frames must pass while both replies are held.
    velorin_test::runFramesUntil([&] { return ++frames >= 10; });
    EXPECT_EQ(frames, 10) << "frames go on while both servers hold their replies";
    // The client gives up after its time-out; the reply that comes later is
    // never read.
    ASSERT_TRUE(velorin_test::runFramesUntil(
        [&] { return log.text().find("udid_apply") != std::string::npos; }, 30.0))
        << log.text();
    server.release(RewardEndpoints::kRewardPath);
    velorin_test::runFramesFor(0.2);
    // The reward released after the time-out is never read, so the coins stay at 100.
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(endpoints.rewardRequests().size(), 1u) << "a request in flight is not sent twice";
}

} // namespace
