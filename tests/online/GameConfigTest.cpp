// The remote game configuration against the loopback test server: the
// document's values and their defaults, the served document kept
// enciphered, and every bad reply falling back to the cached document (or
// the defaults) with the cache untouched and one line on the log; only the
// latest request's reply is handled and a held server stops no frame.
#include "online/GameConfigRequest.h"

#include "analytics/ServerSettings.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/NetworkStatus.h"
#include "game/settings/GameSetting.h"
#include "online/OnlineServices.h"
#include "services/FRSign.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/ConfigEndpoint.h"
#include "tests/support/Frames.h"
#include "tests/support/OddsEndpoints.h"
#include "tests/support/ReportLog.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using velorin_test::ConfigEndpoint;
using velorin_test::Reply;

// The values a test compares, read back from the game settings.
struct Applied {
    int freeCoinsAdType, lotterStatus, updateDelay;
    std::string circle, clips, sign;
    int messageCenter;
    std::string onLineVersion;
    int lifetime, business;
    bool userCenter;
    std::string countries;

    // Reads in the field order, so whole results compare with == and print through operator<< in
    // failure messages.
    static Applied read()
    {
        GameSetting* s = GameSetting::sharedGameSetting();
        return { s->getFreeCoinsAdType(), s->getLotterStatus(), s->getUpdateDelay(), s->getCircleAwardAmount(),
            s->getClipsAwardAmount(), s->getSign(), s->getEnableMessageCenter(), s->getOnLineVersion(),
            s->getAnalyticsBackgroundLifetime(), s->getElectricBusinessEnable(), s->getEnableUserCenter(),
            s->getQnaRedeemDisplayedCountrie() };
    }
    bool operator==(const Applied&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Applied& a)
{
    return out << a.freeCoinsAdType << "," << a.lotterStatus << "," << a.updateDelay << "," << a.circle << ","
               << a.clips << "," << a.sign << "," << a.messageCenter << "," << a.onLineVersion << "," << a.lifetime
               << "," << a.business << "," << a.userCenter << "," << a.countries;
}

Applied defaults()
{
    // The default sign is FRSign's sign of the default circle and clips amounts joined by a comma.
    return { 0, 0, 60, "200", "30", std::to_string(FRSign::sign("200,30")), 0, "1.7.0", 60, 0, false, "" };
}

// JSON unless told otherwise, while the document endpoint's replies are given as text/plain.
Reply reply(int status, const std::string& body, const char* type = "application/json")
{
    Reply r;
    r.status = status;
    r.body = body;
    r.contentType = type;
    return r;
}

// The cached and served documents set different values, so each test can tell which one was
// applied.
constexpr const char* kCachedDocument
    = R"({"freeCoinsAdType":1,"updateDelay":30,"onLineVersion":"1.8.1","qnaRedeemDisplayedCountrie":"CN"})";
constexpr const char* kServedDocument
    = R"({"freeCoinsAdType":5,"lotterStatus":1,"electricBusinessEnable":1,"onLineVersion":"1.9.0"})";

class GameConfigTest : public velorin_test::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // Points the game server setting at the loopback server for this test.
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        // The configuration query must carry this version, as
        // AServedDocumentIsAppliedAndKeptEnciphered checks.
        services.version = "1.8.0";
        OnlinePort::install(&online);
        GameSetting* s = GameSetting::sharedGameSetting();
        // These are sentinels: requestUntilApplied() takes the version leaving "unset" as the sign
        // that a configuration was applied.
        s->setFreeCoinsAdType(-1);
        s->setUpdateDelay(-1);
        s->setOnLineVersion("unset");
    }

    // Releases both held paths and cancels the shared request before draining. It then clears the
    // environment settings, including a network status a test may have forced.
    void TearDown() override
    {
        server.release(ConfigEndpoint::kPath);
        server.release(ConfigEndpoint::kDocumentPath);
        GameConfigRequest::sharedRequest().cancel();
        engine2d::MainThreadQueue::drain();
        OnlinePort::install(nullptr);
        unsetenv("VELORIN_SETTING_GameServer");
        unsetenv("VELORIN_SETTING_NetworkStatus");
        PlayerTest::TearDown();
    }

    static std::string cacheText()
    {
        // Read as raw bytes, so the enciphered cache is compared exactly.
        std::ifstream in(GameConfigRequest::cacheFilePath(), std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static void writeCache(const std::string& text)
    {
        // Truncates, so each case starts from exactly the given cache text.
        std::ofstream(GameConfigRequest::cacheFilePath(), std::ios::binary | std::ios::trunc) << text;
    }

    // Requests and runs frames until a configuration has been applied.
    static bool requestUntilApplied()
    {
        OnlinePort::shared().requestGameConfig();
        // ATimedOutRequestAppliesTheCache relies on its held request ending, and the cache
        // applying, inside this 30-second limit.
        return velorin_test::runFramesUntil(
            [] { return GameSetting::sharedGameSetting()->getOnLineVersion() != "unset"; }, 30.0);
    }

    velorin_test::TestServer server;
    ConfigEndpoint config { server };
    OnlineServices online;
};

TEST_F(GameConfigTest, TheDocumentsValuesAndTheirDefaults)
{
    struct Case {
        const char* document;
        Applied expected;
    };
    Applied numbers = defaults();
    numbers.freeCoinsAdType = 5;
    numbers.updateDelay = -3;
    numbers.lifetime = 2;
    numbers.userCenter = true;
    Applied texts = defaults();
    texts.circle = "500";
    texts.clips = "";
    texts.onLineVersion = "2.0";
    texts.countries = "CN,TW";
    // Numbers truncate toward zero (5.9 gives 5, -3.7 gives -3), and enableUserCenter 2 reads as
    // true. An empty string is a valid text value. Out-of-range numbers and documents that are not
    // a JSON object leave every value at its default.
    const Case cases[] = {
        { R"({"freeCoinsAdType":5.9,"updateDelay":-3.7,"flurrySessionLifetimeInBackground":2,"enableUserCenter":2})",
            numbers },
        { R"({"flurryCircleAwardAmount":"500","flurryClicpsAwardAmount":"","onLineVersion":"2.0",
              "qnaRedeemDisplayedCountrie":"CN,TW"})",
            texts },
        // Wrong kinds take their defaults.
        { R"({"freeCoinsAdType":"5","updateDelay":null,"onLineVersion":1.8,"enableUserCenter":"1",
              "lotterStatus":[1],"sign":{}})",
            defaults() },
        { R"({"freeCoinsAdType":1e300,"updateDelay":-1e300})", defaults() },
        { "{}", defaults() },
        { "[1,2,3]", defaults() },
        { "not json", defaults() },
        { "", defaults() },
    };
    for (const Case& c : cases) {
        velorin_test::ReportLog quiet;
        // The document is applied directly, with no server involved.
        ADController::sharedController().applyConfig(c.document);
        EXPECT_EQ(Applied::read(), c.expected) << c.document;
    }
}

TEST_F(GameConfigTest, AServedDocumentIsAppliedAndKeptEnciphered)
{
    config.publish(kServedDocument);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(requestUntilApplied());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "no configuration text on standard output";
    Applied expected = defaults();
    expected.freeCoinsAdType = 5;
    expected.lotterStatus = 1;
    expected.business = 1;
    expected.onLineVersion = "1.9.0";
    EXPECT_EQ(Applied::read(), expected);
    // The cache file holds the enciphered form, and decoding it gives back the served text
    // exactly.
    EXPECT_EQ(velorin_test::server::decodeNum(cacheText()), kServedDocument);
    // The URL used is the document URL from the query reply: first a query, then the document
    // download.
    EXPECT_EQ(GameConfigRequest::sharedRequest().getUrl(), config.documentUrl());

    ASSERT_EQ(config.queries().size(), 1u);
    const velorin_test::RecordedRequest query = config.queries().front();
    EXPECT_EQ(ConfigEndpoint::value(query, "version"), "1.8.0");
    EXPECT_EQ(ConfigEndpoint::value(query, "appname"), "Velorin");
}

TEST_F(GameConfigTest, BadRepliesApplyTheCacheAndLeaveItUntouched)
{
    // Same port and path but another host or another scheme, and a document URL like these is
    // refused so the cache applies.
    const std::string otherHost = "http://127.0.0.2:" + std::to_string(server.port()) + ConfigEndpoint::kDocumentPath;
    const std::string otherScheme = std::string("file://") + ConfigEndpoint::kDocumentPath;
    struct Case {
        const char* what;
        Reply query;
        Reply document;
    };
    // The first ten cases spoil only the query reply and the last three only the document, with
    // the other half good each time.
    const Reply goodDocument = reply(200, velorin_test::server::encodeNum(kServedDocument), "text/plain");
    const std::string okReply = ConfigEndpoint::okReply(config.documentUrl());
    Reply truncated = reply(200, okReply);
    // The reply stops half way through its body.
    truncated.truncateAfter = okReply.size() / 2;
    const Case cases[] = {
        { "fail", reply(200, R"({"status":"fail","info":{}})"), goodDocument },
        { "no status", reply(200, R"({"info":{"url":")" + config.documentUrl() + R"("}})"), goodDocument },
        { "no info", reply(200, R"({"status":"ok"})"), goodDocument },
        { "no url", reply(200, R"({"status":"ok","info":{"version":3}})"), goodDocument },
        { "a url of another kind", reply(200, R"({"status":"ok","info":{"url":7}})"), goodDocument },
        { "another host", reply(200, ConfigEndpoint::okReply(otherHost)), goodDocument },
        { "another scheme", reply(200, ConfigEndpoint::okReply(otherScheme)), goodDocument },
        { "malformed JSON", reply(200, R"({"status":"ok","info":{"url":)"), goodDocument },
        { "an HTML 500 page", reply(500, "<html><body>Internal Server Error</body></html>", "text/html"),
            goodDocument },
        { "a truncated reply", truncated, goodDocument },
        { "an undecipherable document", reply(200, okReply), reply(200, "%%% not base64 %%%", "text/plain") },
        { "a document that is not JSON", reply(200, okReply),
            reply(200, velorin_test::server::encodeNum("freeCoinsAdType=5"), "text/plain") },
        { "a missing document", reply(200, okReply), reply(404, "not found", "text/plain") },
    };
    const std::string cache = velorin_test::server::encodeNum(kCachedDocument);
    Applied cached = defaults();
    cached.freeCoinsAdType = 1;
    cached.updateDelay = 30;
    cached.onLineVersion = "1.8.1";
    cached.countries = "CN";
    for (const Case& c : cases) {
        // Each case restores the cache and the version sentinel, so the checks below show the
        // cache applied and left byte for byte.
        writeCache(cache);
        GameSetting::sharedGameSetting()->setOnLineVersion("unset");
        config.answerQuery(c.query);
        config.answerDocument(c.document);
        // A log per case, because each bad reply must leave exactly one line.
        velorin_test::ReportLog log;
        ASSERT_TRUE(requestUntilApplied()) << c.what;
        EXPECT_EQ(Applied::read(), cached) << c.what;
        EXPECT_EQ(cacheText(), cache) << c.what;
        EXPECT_EQ(log.lines().size(), 1u) << c.what << "\n" << log.text();
    }
    EXPECT_TRUE(server.requestsTo("/config/gameconfig.num").size() == 3u) << "only the game server is asked";
}

TEST_F(GameConfigTest, WithoutACacheTheDefaultsApply)
{
    // With the query failing and no cache file, the request still ends in the defaults.
    config.answerQuery(reply(200, R"({"status":"fail"})"));
    ASSERT_TRUE(requestUntilApplied());
    EXPECT_EQ(Applied::read(), defaults());

    writeCache("not a cache file");
    GameSetting::sharedGameSetting()->setOnLineVersion("unset");
    velorin_test::ReportLog log;
    ASSERT_TRUE(requestUntilApplied());
    EXPECT_EQ(Applied::read(), defaults()) << "an undecipherable cache counts as none";
    // The unreadable cache stays as written, since applying the defaults does not rewrite it.
    EXPECT_EQ(cacheText(), "not a cache file");
}

TEST_F(GameConfigTest, ATimedOutRequestAppliesTheCache)
{
    writeCache(velorin_test::server::encodeNum(kCachedDocument));
    // The held query never answers within the wait, so the version can only change through the
    // cache.
    server.hold(ConfigEndpoint::kPath);
    ASSERT_TRUE(requestUntilApplied());
    EXPECT_EQ(GameSetting::sharedGameSetting()->getOnLineVersion(), "1.8.1");
}

TEST_F(GameConfigTest, OnlyTheLatestRequestsReplyIsHandled)
{
    config.publish(kServedDocument);
    // Both requests reach the held query path, and the second replaces the first.
    server.hold(ConfigEndpoint::kPath);
    OnlinePort::shared().requestGameConfig();
    ASSERT_TRUE(server.waitForRequests(1));
    OnlinePort::shared().requestGameConfig();
    ASSERT_TRUE(server.waitForRequests(2));
    int frames = 0;
    // The predicate counts its own calls, so reaching ten means ten frames ran while both queries
    // were held.
    velorin_test::runFramesUntil([&] { return ++frames >= 10; });
    EXPECT_EQ(frames, 10) << "frames go on while the server holds its reply";
    EXPECT_EQ(GameSetting::sharedGameSetting()->getOnLineVersion(), "unset");
    server.release(ConfigEndpoint::kPath);
    ASSERT_TRUE(velorin_test::runFramesUntil(
        [] { return GameSetting::sharedGameSetting()->getOnLineVersion() == "1.9.0"; }));
    velorin_test::runFramesFor(0.2);
    EXPECT_EQ(config.queries().size(), 2u);
    EXPECT_EQ(config.documentRequests().size(), 1u) << "the first reply was dropped with its request";

    // A new request while the document is held drops that download too.
    GameSetting::sharedGameSetting()->setOnLineVersion("unset");
    // The document path is held, so this request's download stays pending.
    server.hold(ConfigEndpoint::kDocumentPath);
    OnlinePort::shared().requestGameConfig();
    // This is the second document download, this request's own; the first came from the part
    // above.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return config.documentRequests().size() == 2u; }));
    // The next request's query fails, so it can only end in the cache written below. It also
    // replaces the request whose download is held.
    config.answerQuery(reply(200, R"({"status":"fail"})"));
    writeCache(velorin_test::server::encodeNum(kCachedDocument));
    ASSERT_TRUE(requestUntilApplied());
    EXPECT_EQ(GameSetting::sharedGameSetting()->getOnLineVersion(), "1.8.1");
    // Frames after releasing the old download show its reply is dropped: the version and cache
    // stay those of the cached document.
    server.release(ConfigEndpoint::kDocumentPath);
    velorin_test::runFramesFor(0.2);
    EXPECT_EQ(GameSetting::sharedGameSetting()->getOnLineVersion(), "1.8.1");
    EXPECT_EQ(velorin_test::server::decodeNum(cacheText()), kCachedDocument);
}

// Keeps the catch-odds version query's answer.
class OddsReceiver : public JSONLoaderDelegateCPP {
public:
    // Failures are kept too, with a prefix, so the wait below ends on either answer.
    void onLoaded(const char* json) override { answer = json; }
    void onFailed(const char* error) override { answer = std::string("failed: ") + error; }
    std::string answer;
};

TEST_F(GameConfigTest, TheConfigurationAndTheCatchOddsShareTheirPath)
{
    // Both endpoints share one server, and applying the configuration must not fetch the odds
    // document.
    velorin_test::OddsEndpoints odds { server };
    ConfigEndpoint shared { server };
    odds.publish(7, "{}");
    shared.publish(kServedDocument);
    ASSERT_TRUE(requestUntilApplied());
    EXPECT_EQ(GameSetting::sharedGameSetting()->getOnLineVersion(), "1.9.0");
    EXPECT_TRUE(odds.documentRequests().empty());

    OddsReceiver receiver;
    // Kept alive until the answer arrives, which must name the odds document URL.
    std::unique_ptr<JSONLoaderCPP> query = OnlinePort::shared().requestCatchOddsVersion(receiver);
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return !receiver.answer.empty(); }));
    EXPECT_NE(receiver.answer.find(odds.documentUrl()), std::string::npos) << receiver.answer;
}

TEST_F(GameConfigTest, TheNetworkCheckCanBeForced)
{
    // Both spellings of none force kNone, and only kNone makes the network count as unavailable.
    const std::pair<const char*, engine2d::NetworkStatus::Kind> cases[] = {
        { "none", engine2d::NetworkStatus::kNone },
        { "NONE", engine2d::NetworkStatus::kNone },
        { "wifi", engine2d::NetworkStatus::kWiFi },
        { "cellular", engine2d::NetworkStatus::kCellular },
    };
    for (const auto& [setting, kind] : cases) {
        setenv("VELORIN_SETTING_NetworkStatus", setting, 1);
        EXPECT_EQ(engine2d::NetworkStatus::current(), kind) << setting;
        EXPECT_EQ(OnlinePort::shared().isNetworkAvailable(), kind != engine2d::NetworkStatus::kNone) << setting;
    }
}

} // namespace
