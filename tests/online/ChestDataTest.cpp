/*
 * Tests how the daily-reward chest tables are chosen at launch and kept. With neither a cache nor
 * a bundle default, the built-in tables are used. Otherwise the bundle's versioned default is
 * loaded and written enciphered to the cache, and the cache is preferred over the default. The
 * server's version answer decides whether a newer text is downloaded, and that text only reaches
 * the cache for the next launch. Each launch resets the shared request, calls loadAndUpdate and
 * runs frames until it is idle, against a local test server named in the environment. A
 * table-driven test feeds parseChestData broken chest texts and checks which places keep their
 * built-in values, and the last test checks URL escaping.
 */
#include "online/DRChest.h"
#include "online/DRDataRequest.h"

#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "online/OnlineServices.h"
#include "tests/online/DailyRewardFixture.h"
#include "tests/support/ChestEndpoints.h"
#include "tests/support/Frames.h"
#include "tests/support/ReportLog.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

using velorin_test::ChestEndpoints;
using velorin_test::Reply;

// The gold chest's third list as the server writes it: one entry of weight 100 whose one prize is
// kind 140, amount 500; kJackpot500 is the same list as parsed.
const std::string kGoldJackpot500
    = R"({"arraycount": 1, "randdata": [{"randnum": 100, "arraycount": 1, "reward": [{"rewardType": 140, "rewardNum": 500}]}]})";

// A chest text of a version whose gold jackpot list is the given one.
std::string chestText(int version, const std::string& goldList3 = kGoldJackpot500)
{
    // For example chestText(1) gives {"version": 1, "goldChest": {"randList3": …}}; only the gold
    // chest's third list is named, so every other place keeps its built-in value, which is why the
    // tests compare with withGoldJackpot.
    return R"({"version": )" + std::to_string(version) + R"(, "goldChest": {"randList3": )" + goldList3 + "}}";
}

const DRPrizeList kJackpot500 = { { 100, { { 140, 500 } } } };

class ChestDataTest : public velorin_test::DailyRewardTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the game server setting points the update request
        // at this test's local server; the final 1 replaces any value already set.
        DailyRewardTest::SetUp();
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        // The same version string is the appVersion the query must carry and the prefix of the
        // bundle's default file name.
        services.version = "1.8.0";
    }

    void TearDown() override
    {
        // The shared request outlives each test, so it is reset and the main-thread queue drained
        // before the setting is removed and the base fixture torn down.
        DRDataRequest::sharedRequest().reset();
        engine2d::MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_GameServer");
        DailyRewardTest::TearDown();
    }

    static DRDataRequest& request() { return DRDataRequest::sharedRequest(); }
    // The tables the shared chest starts with: the reference every expectation is built from.
    static const DRChestTables& builtIn() { return request().getChest().builtInTables(); }

    // A launch: the tables loaded, then the update request and the download
    // it may start answered.
    void launch()
    {
        // Reset first, so each launch starts as a fresh start of the game would, not from the
        // previous launch's state.
        request().reset();
        request().loadAndUpdate();
        // An ASSERT in a helper only returns from the helper; the test goes on after a launch that
        // never became idle.
        ASSERT_TRUE(velorin_test::runFramesUntil([] { return !request().isBusy(); }));
    }

    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        // A file that cannot be opened reads as an empty string.
        content << in.rdbuf();
        return content.str();
    }

    static void writeCache(const std::string& stored)
    {
        // The cache directory may not exist yet in a fresh test, so it is created before the file
        // is truncated and written whole.
        std::filesystem::create_directories(std::filesystem::path(DRDataRequest::cachePath()).parent_path());
        std::ofstream(DRDataRequest::cachePath(), std::ios::binary | std::ios::trunc) << stored;
    }

    // The cache file deciphered by the test server's own cipher.
    static std::optional<std::string> cachedText()
    {
        // Empty when the file does not decipher.
        std::optional<std::string> text = velorin_test::server::decodeNum(readFile(DRDataRequest::cachePath()));
        if (text) {
            // Trailing NUL bytes are dropped so the text compares equal to the plain chest text; a
            // text of only NULs gives npos, which wraps to 0 and erases everything.
            text->erase(text->find_last_not_of('\0') + 1);
        }
        return text;
    }

    // The tables with the gold jackpot list replaced.
    DRChestTables withGoldJackpot(const DRPrizeList& list) const
    {
        DRChestTables tables = builtIn();
        // Index 2 is the gold chest and its third list is randList3, the one place chestText fills
        // in.
        tables[2].lists[2] = list;
        return tables;
    }

    velorin_test::TempBundle bundle;
    velorin_test::TestServer server;
    // Members are built in declaration order, so the server must be declared before the endpoints
    // that take it.
    ChestEndpoints chests { server };
    OnlineServices online;
};

TEST_F(ChestDataTest, FirstRunWithoutCacheOrDefaultUsesTheBuiltInTables)
{
    launch();
    EXPECT_EQ(request().getChest().getChestTables(), builtIn());
    EXPECT_FALSE(std::filesystem::exists(DRDataRequest::cachePath()));
    ASSERT_EQ(chests.queries().size(), 1u);
    const velorin_test::RecordedRequest query = chests.queries()[0];
    // The query must begin with the module and the install id as udid, and the mac field carries
    // the same id.
    const std::string id = engine2d::InstallId::get();
    EXPECT_EQ(query.query.rfind(std::string(ChestEndpoints::kQueryModule) + "udid=" + id + "&", 0), 0u)
        << query.query;
    EXPECT_EQ(query.queryValue("mac"), id) << "no hardware address leaves the machine";
    EXPECT_EQ(query.queryValue("appVersion"), "1.8.0");
}

TEST_F(ChestDataTest, TheBundlesDefaultIsLoadedAndCached)
{
    // The default's file name is the app version followed by chestRandData.json.
    bundle.write("1.8.0chestRandData.json", chestText(1));
    launch();
    EXPECT_EQ(request().getChest().getChestTables(), withGoldJackpot(kJackpot500));
    EXPECT_EQ(cachedText(), chestText(1));
    EXPECT_EQ(request().getLocalVersion(), 1);

    // A cache that no longer deciphers gives way to the default again.
    writeCache("%%% not Base64 %%%");
    // The log is opened before the launch so it catches the report of the broken cache.
    velorin_test::ReportLog log;
    launch();
    EXPECT_EQ(request().getChest().getChestTables(), withGoldJackpot(kJackpot500));
    EXPECT_EQ(cachedText(), chestText(1));
    EXPECT_NE(log.text().find("cannot be deciphered"), std::string::npos) << log.text();
}

TEST_F(ChestDataTest, TheCachedTextIsUsedBeforeTheDefault)
{
    bundle.write("1.8.0chestRandData.json", chestText(1));
    // A cached version 3 with its own list beats the bundle's version 1, and sets the local
    // version to 3.
    writeCache(velorin_test::server::encodeNum(chestText(3, R"({"arraycount": 1, "randdata": [{"randnum": 7,
        "arraycount": 1, "reward": [{"rewardType": 10, "rewardNum": 2}]}]})")));
    launch();
    EXPECT_EQ(request().getChest().getChestTables(), withGoldJackpot({ { 7, { { 10, 2 } } } }));
    EXPECT_EQ(request().getLocalVersion(), 3);
}

// The server's answers to a launch whose cached chest text has version 3.
TEST_F(ChestDataTest, ServerReplies)
{
    // A second server publishes version 9, so a reply pointing there can be checked to be ignored:
    // no request may ever reach it.
    velorin_test::TestServer elsewhere;
    ChestEndpoints foreign { elsewhere };
    foreign.publish("9", chestText(9));
    const std::string newer = chestText(4, R"({"arraycount": 1, "randdata": [{"randnum": 1, "arraycount": 1,
        "reward": [{"rewardType": 150, "rewardNum": 9}]}]})");
    auto raw = [](int status, const std::string& body, const std::string& type = "application/json") {
        Reply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = type;
        return reply;
    };
    // downloads counts the document requests expected during one launch; cached says whether the
    // newer text replaces version 3 in the cache.
    struct Case {
        const char* what;
        std::string version;
        std::optional<Reply> query; // replaces the published answer
        std::optional<Reply> tables; // replaces the published tables
        std::size_t downloads;
        bool cached; // the newer text is in the cache afterwards
    } cases[] = {
        { "newer", "4", {}, {}, 1, true },
        { "older", "2", {}, {}, 0, false },
        { "the same", "3", {}, {}, 0, false },
        { "fail", "4", raw(200, R"({"status":"fail","info":"later"})"), {}, 0, false },
        { "malformed JSON", "4", raw(200, R"({"status":"ok","info":{"version":"4",)"), {}, 0, false },
        { "HTML", "4", raw(500, "<html><body>Internal error</body></html>", "text/html"), {}, 0, false },
        { "version not a number", "4x", {}, {}, 0, false },
        { "no address", "4", raw(200, R"({"status":"ok","info":{"version":"4"}})"), {}, 0, false },
        { "address off the game server", "4",
            raw(200, ChestEndpoints::versionReply("9", foreign.documentUrl())), {}, 0, false },
        { "tables that do not decipher", "4", {}, raw(200, "%%%%", "application/octet-stream"), 1, false },
        { "tables that are not JSON", "4", {},
            raw(200, velorin_test::server::encodeNum("<html>"), "application/octet-stream"), 1, false },
        { "tables cut short", "4", {},
            [&] {
                // A whole enciphered newer text whose reply is set to be cut short: it still costs
                // one download but must not reach the cache.
                Reply cut = raw(200, velorin_test::server::encodeNum(newer), "application/octet-stream");
                cut.truncateAfter = 12;
                return cut;
            }(),
            1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from a version 3 cache and a freshly published answer, so no case
        // sees another's effects.
        writeCache(velorin_test::server::encodeNum(chestText(3)));
        chests.publish(c.version, newer);
        if (c.query) {
            chests.answerQuery(*c.query);
        }
        if (c.tables) {
            chests.answerDocument(*c.tables);
        }
        // Document requests pile up over the cases, so only the growth during this launch is
        // compared.
        const std::size_t before = chests.documentRequests().size();
        launch();
        EXPECT_EQ(chests.documentRequests().size() - before, c.downloads);
        EXPECT_EQ(cachedText(), c.cached ? newer : chestText(3));
        // The tables in use come from the version 3 cache read at launch; a download only changes
        // the cache.
        EXPECT_EQ(request().getChest().getChestTables(), withGoldJackpot(kJackpot500))
            << "the tables in use never change while the game runs";
    }
    EXPECT_TRUE(elsewhere.requests().empty());

    // The next launch plays on the newer tables, and asks again.
    writeCache(velorin_test::server::encodeNum(newer));
    chests.publish("4", newer);
    launch();
    EXPECT_EQ(request().getChest().getChestTables(), withGoldJackpot({ { 1, { { 150, 9 } } } }));
    EXPECT_EQ(request().getLocalVersion(), 4);
}

TEST_F(ChestDataTest, AnUnansweredRequestChangesNothingAndKeepsNoFrameWaiting)
{
    writeCache(velorin_test::server::encodeNum(chestText(3)));
    chests.publish("4", chestText(4));
    // The held query keeps the request busy, so frames must go on running while the answer is
    // outstanding.
    server.hold(ChestEndpoints::kQueryPath);
    request().reset();
    request().loadAndUpdate();
    ASSERT_TRUE(server.waitForRequests(1));
    // Frames run for a fixed span instead of until idle, since the request stays busy here.
    velorin_test::runFramesFor(0.2);
    EXPECT_TRUE(request().isBusy());
    EXPECT_EQ(request().getChest().getChestTables(), withGoldJackpot(kJackpot500));
    EXPECT_EQ(cachedText(), chestText(3));
    // Given up (as at exit): the late answer reaches no one.
    request().reset();
    server.release(ChestEndpoints::kQueryPath);
    velorin_test::runFramesFor(0.2);
    EXPECT_TRUE(chests.documentRequests().empty());
    EXPECT_EQ(cachedText(), chestText(3));
}

// Chest texts that cannot all be chest data: the places that are not keep
// the built-in values, with one line.
TEST_F(ChestDataTest, HostileChestText)
{
    const auto entry = [](const std::string& weight, const std::string& count, const std::string& rewards) {
        return R"({"randnum": )" + weight + R"(, "arraycount": )" + count + R"(, "reward": )" + rewards + "}";
    };
    const std::string prize500 = R"([{"rewardType": 140, "rewardNum": 500}])";
    const auto list = [](const std::string& count, const std::string& entries) {
        return R"({"arraycount": )" + count + R"(, "randdata": )" + entries + "}";
    };
    const DRPrizeList& original = ChestDataTest::builtIn()[2].lists[2];
    // 200 opening and 200 closing brackets: nested arrays with no chest data in them, to test deep
    // nesting.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    // gold3 is the expected third gold list; logged means exactly one report line. Rejected values
    // are replaced place by place: a negative amount expects 100 while weight 100 and kind 140
    // stand, and an entry with no built-in place expects amount 0 in place of 2000000.
    struct Case {
        const char* what;
        std::string text;
        DRPrizeList gold3;
        bool logged;
    } cases[] = {
        { "well formed", chestText(1), kJackpot500, false },
        { "empty text", "", original, false },
        { "another table only", R"({"copperChest": {}})", original, false },
        { "count beyond its array", chestText(1, list("5", "[" + entry("100", "1", prize500) + "]")), kJackpot500,
            true },
        { "negative count", chestText(1, list("-1", "[" + entry("100", "1", prize500) + "]")), kJackpot500, true },
        { "huge count", chestText(1, list("1000000000", "[" + entry("100", "1", prize500) + "]")), kJackpot500,
            true },
        { "negative weight", chestText(1, list("1", "[" + entry("-5", "1", prize500) + "]")), kJackpot500, true },
        { "huge weight", chestText(1, list("1", "[" + entry("1e12", "1", prize500) + "]")), kJackpot500, true },
        { "unknown kind", chestText(1, list("1", "[" + entry("100", "1", R"([{"rewardType": 77, "rewardNum": 500}])") + "]")),
            kJackpot500, true },
        { "kind as text", chestText(1, list("1", "[" + entry("100", "1", R"([{"rewardType": "10", "rewardNum": 500}])") + "]")),
            kJackpot500, true },
        { "negative amount", chestText(1, list("1", "[" + entry("100", "1", R"([{"rewardType": 140, "rewardNum": -500}])") + "]")),
            { { 100, { { 140, 100 } } } }, true },
        { "prize count beyond its array", chestText(1, list("1", "[" + entry("100", "3", prize500) + "]")),
            kJackpot500, true },
        { "entries not an array", chestText(1, list("1", R"("lots")")), original, true },
        { "an entry not an object", chestText(1, list("1", "[5]")), original, true },
        { "an entry without prizes", chestText(1, list("1", "[" + entry("100", "0", "[]") + "]")), original, true },
        { "a place the built-in list lacks", chestText(1, list("2", "[" + entry("100", "1", prize500) + ", "
            + entry("50", "1", R"([{"rewardType": 140, "rewardNum": 2000000}])") + "]")),
            { { 100, { { 140, 500 } } }, { 50, { { 140, 0 } } } }, true },
        { "a list that is a number", chestText(1, "7"), original, true },
        { "deep nesting", deep, original, true },
        { "a table that is text", R"({"goldChest": "gold"})", original, true },
        { "HTML", "<html><body>502</body></html>", original, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh chest for each case, not the shared one, so no case parses on top of another.
        DRChest chest;
        velorin_test::ReportLog log;
        chest.parseChestData(c.text);
        // Expected tables start from this chest's own built-in tables, with only the gold third
        // list set.
        DRChestTables expected = chest.builtInTables();
        expected[2].lists[2] = c.gold3;
        EXPECT_EQ(chest.getChestTables(), expected);
        EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u) << log.text();
    }
}

TEST_F(ChestDataTest, EscapingTheNineCharacters)
{
    // Only the semicolon is escaped; the colon, slashes, question mark and equals sign stay as
    // they are.
    EXPECT_EQ(DRDataRequest::escapeURL("http://h/p?a=1;b"), "http://h/p?a=1%3Bb");
    // The nine characters ; @ + $ ! ' ( ) * each become a percent sign and their two uppercase hex
    // digits.
    EXPECT_EQ(DRDataRequest::escapeURL("a;b@c+d$e!f'g(h)i*j"), "a%3Bb%40c%2Bd%24e%21f%27g%28h%29i%2Aj");
}

} // namespace
