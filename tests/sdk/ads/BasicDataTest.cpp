/*
 * Tests TMBasicData, the shared object that builds the query sent with every ad request. It also
 * works out the check token, follows the network state, and applies the switching reply that sets
 * the fixed-ad interval and the AdMob fallback. The fixture forces wifi and points the switching
 * server at AdSwitchEndpoints on the test server. sendQuery sends the common query through
 * TMCoreRequest and returns what the server recorded, so values are checked as received after
 * decoding.
 */
#include "sdk/ads/TMBasicData.h"

#include "sdk/common/TMUuidManager.h"
#include "sdk/common/TessimoOffLine.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/AdSwitchEndpoints.h"
#include "tests/support/AdToken.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velorin_test;

namespace {

class BasicDataTest : public SdkTest {
protected:
    TMBasicData& data() { return TMBasicData::shareTMBasicData(); }

    // Sends the common query and a random part to the ad server's "/imp/".
    RecordedRequest sendQuery(const std::string& random)
    {
        // An empty reply is registered so the request gets an answer.
        server.reply("/imp/", Reply {});
        // The count before sending lets framesUntil wait for this request and not an earlier one.
        std::size_t before = server.requestsTo("/imp/").size();
        auto request = std::make_unique<TMCoreRequest>();
        request->setPRequestURL(server.url("/imp/?") + data().getBasicURL() + random);
        TMCoreRequest::requestOneOff(std::move(request));
        EXPECT_TRUE(framesUntil([&] { return server.requestsTo("/imp/").size() > before; }));
        return server.requestsTo("/imp/").back();
    }

    // Members start in declaration order: switching needs server, and switchingServer needs
    // switching's base URL, so these three must stay in this order.
    ScopedEnv network { "VELORIN_SETTING_NetworkStatus", "wifi" };
    AdSwitchEndpoints switching { server };
    ScopedEnv switchingServer { "VELORIN_SETTING_SwitchingServer", switching.baseUrl().c_str() };
};

TEST_F(BasicDataTest, TheCommonQueryWritesEveryParameterInOrderPercentEncoded)
{
    std::string query = data().getBasicURL();
    std::vector<std::string> keys;
    // Splits the query on & and takes the text before each =, so every pair must contain '=' even
    // when its value is empty.
    for (std::size_t at = 0; at < query.size();) {
        std::size_t equals = query.find('=', at);
        ASSERT_NE(equals, std::string::npos);
        keys.push_back(query.substr(at, equals - at));
        std::size_t next = query.find('&', equals);
        at = next == std::string::npos ? query.size() : next + 1;
    }
    EXPECT_EQ(keys, TMBasicData::parameterKeys());
    EXPECT_EQ(query.rfind("v=3&", 0), 0u) << "no leading ? or &";
    EXPECT_NE(query.find("&app=&"), std::string::npos) << "empty before the session names the app";

    // The &, =, / and space must be percent-encoded to arrive intact as one value.
    data().setAppId("fish & chips=1/2");
    RecordedRequest sent = sendQuery("");
    EXPECT_EQ(sent.queryValue("app"), "fish & chips=1/2");
    EXPECT_EQ(sent.queryValue("sdk"), TMBasicData::kSdkVersion);
    EXPECT_EQ(sent.queryValue("gps"), "0,0");
    EXPECT_EQ(sent.queryValue("net"), "1");
    EXPECT_EQ(sent.queryValue("sr"), "480,320");
    EXPECT_EQ(sent.queryValue("dt"), data().parameter("dt"));
    EXPECT_EQ(sent.queryValue("ckid"), TMUuidManager::deviceCKID());
    EXPECT_EQ(sent.queryValue("uid")->size(), 36u) << "the per-install identifier";
    EXPECT_EQ(sent.query.find(' '), std::string::npos);
}

TEST_F(BasicDataTest, TheCheckTokenMatchesTheKnownAnswersAndTheServersOwnComputation)
{
    // Each known answer is checked against both the SDK's token and the test's own computation, so
    // neither can drift alone.
    for (const adtoken::KnownToken& known : adtoken::kKnownTokens) {
        SCOPED_TRACE(std::string(known.appId) + " " + std::to_string(known.rnd));
        EXPECT_EQ(TMBasicData::checkToken(known.appId, known.ckid, known.rnd), known.at);
        EXPECT_EQ(adtoken::expected(known.appId, known.ckid, known.rnd), known.at);
    }
    // Through the wire: "at" may hold "/", "+" and "=".
    data().setAppId("ab");
    // Runs from 0 to 9999, so numbers of different lengths all pass through the wire.
    for (int rnd : { 0, 7, 45, 100, 4821, 9999 }) {
        SCOPED_TRACE(rnd);
        RecordedRequest sent = sendQuery(data().getRND(rnd));
        EXPECT_EQ(adtoken::verify(sent), "");
        EXPECT_EQ(sent.queryValue("rnd"), std::to_string(rnd)) << "the plain number, unpadded";
    }
    RecordedRequest random = sendQuery(data().getRND());
    EXPECT_EQ(adtoken::verify(random), "");
}

TEST_F(BasicDataTest, NetReadsNoneWhileUnreachableAndTheNetworkComingBackStartsTheQueue)
{
    EXPECT_EQ(data().parameter("net"), "1");
    struct Step {
        const char* setting;
        const char* net;
        bool queueStarts;
    };
    // Going from none to cellular or wifi starts the offline queue; going to none does not.
    const Step steps[] = { { "none", "0", false }, { "cellular", "2", true }, { "none", "0", false },
        { "wifi", "1", true } };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.setting);
        // Stopping the queue first makes isSending reflect this step alone.
        TessimoOffLine::shareTessimoOffLine().closeTimer();
        setenv("VELORIN_SETTING_NetworkStatus", step.setting, 1);
        // 70 frames give the new status time to be noticed.
        frames(70);
        EXPECT_EQ(data().parameter("net"), step.net);
        EXPECT_EQ(TessimoOffLine::shareTessimoOffLine().isSending(), step.queueStarts);
    }
}

TEST_F(BasicDataTest, TheSwitchingRequestIsAnEmptyPostNamingTheAppAndItsVersion)
{
    bundle.write("Info.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
        "<key>CFBundleShortVersionString</key><string>1.8.0</string></dict></plist>");
    // A new shared object reads the bundle's Info.plist again, so ver comes from the file written
    // above.
    TMBasicData::purgeShared();
    data().setAppId("velorin phone");
    switching.publish(30, true);
    data().requestSwitching();
    ASSERT_TRUE(framesUntil([&] { return data().shouldLoadAdmob(); }));
    std::vector<RecordedRequest> sent = switching.requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "");
    EXPECT_EQ(sent[0].queryValue("appid"), "velorin phone");
    EXPECT_EQ(sent[0].queryValue("ver"), "1.8.0");
    EXPECT_EQ(data().fixedAdRequestInterval(), 30.0);
}

TEST_F(BasicDataTest, SwitchingRepliesSetWhatTheyHoldAndBadOnesChangeNothing)
{
    struct Case {
        const char* name;
        std::string body;
        double interval;
        bool admob;
        bool logged;
    };
    // Each case starts from an interval of 40 s and the fallback on.
    const Case cases[] = {
        { "good", R"({"Tessimo":{"Impress-Duration":20},"other-sdks":{"AdMob":false}})", 20, false, false },
        { "negative", R"({"Tessimo":{"Impress-Duration":-1}})", 15, true, false },
        { "zero", R"({"Tessimo":{"Impress-Duration":0}})", 0, true, false },
        { "fraction", R"({"Tessimo":{"Impress-Duration":25.9}})", 25, true, false },
        { "without Tessimo", R"({"other-sdks":{"AdMob":0}})", 40, false, false },
        { "huge", R"({"Tessimo":{"Impress-Duration":1e300}})", TMBasicData::kMaxImpressDuration, true, false },
        { "text duration", R"({"Tessimo":{"Impress-Duration":"soon"}})", 40, true, true },
        { "text truth", R"({"other-sdks":{"AdMob":"maybe"}})", 40, true, true },
        { "wrong kinds", R"({"Tessimo":[1,2],"other-sdks":7})", 40, true, false },
        { "array", R"([{"Tessimo":{"Impress-Duration":5}}])", 40, true, false },
        { "html", "<html><body>gateway</body></html>", 40, true, true },
        { "server error text", "Internal Server Error", 40, true, true },
        { "empty", "", 40, true, true },
        { "deep", std::string(5000, '['), 40, true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().setFixedAdRequestInterval(40);
        data().setShouldLoadAdmob(true);
        ReportLog log;
        data().applySwitching(c.body);
        EXPECT_EQ(data().fixedAdRequestInterval(), c.interval);
        EXPECT_EQ(data().shouldLoadAdmob(), c.admob);
        EXPECT_EQ(!log.lines().empty(), c.logged) << log.text();
        // No reply logs more than one line.
        EXPECT_LE(log.lines().size(), 1u) << log.text();
    }
}

TEST_F(BasicDataTest, AFailedSwitchingRequestTurnsTheFallbackOffAndRestoresTheDuration)
{
    {
        // The server is gone at the block's end, so its address refuses the request.
        TestServer gone;
        setenv("VELORIN_SETTING_SwitchingServer", gone.url("/switch/").c_str(), 1);
    }
    data().setFixedAdRequestInterval(40);
    data().setShouldLoadAdmob(true);
    data().requestSwitching();
    ASSERT_TRUE(framesUntil([&] { return !data().shouldLoadAdmob(); }));
    EXPECT_EQ(data().fixedAdRequestInterval(), TMBasicData::kDefaultImpressDuration);
}

} // namespace
