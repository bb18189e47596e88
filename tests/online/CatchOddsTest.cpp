/*
 * Tests the catch decisions and the odds that FishNetCollideHandler loads. A scripted random
 * source drives judgeCatchFishes through chances worked out by hand. Each stage entry asks the
 * loopback server for the odds version; the reply decides whether the defaults stay, the cached
 * document applies, or a newer document is downloaded into the enciphered cache file for the next
 * entry. The Handler subclass counts answers so the fixture's enter can wait for the query and any
 * download it starts. Refused, damaged or out-of-range documents and addresses leave the current
 * odds and cache in place and write one report line each.
 */
#include "game/fish/FishNetCollideHandler.h"

#include "analytics/CDictionaryDataGather.h"
#include "analytics/CGameDataManager.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "game/GameRandom.h"
#include "game/settings/GameSetting.h"
#include "online/OnlineServices.h"
#include "tests/game/player/PlayerFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/OddsEndpoints.h"
#include "tests/support/ReportLog.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Candidate = FishNetCollideHandler::CatchCandidate;
using velorin_test::OddsEndpoints;
using velorin_test::Reply;

// The draws the next catch decisions take, then kMax when they run out.
std::vector<int> g_catchDraws;
// Index of the next scripted draw; each case resets it, so at the end it counts the draws one
// judgeCatchFishes call took.
std::size_t g_catchDrawn = 0;

// Example: with draws {501}, the first call returns 501 and every later call returns
// GameRandom::kMax.
int scriptedCatchDraw()
{
    return g_catchDrawn < g_catchDraws.size() ? g_catchDraws[g_catchDrawn++] : GameRandom::kMax;
}

// Counts the answers to its version queries, so a test can wait for one.
class Handler : public FishNetCollideHandler {
public:
    // The count goes up after the base class has handled the reply, so a waiter that sees it rise
    // also sees the reply applied; afterAnswer lets a test inspect state within the answer's own
    // frame.
    void onLoaded(const char* json) override
    {
        FishNetCollideHandler::onLoaded(json);
        ++answers;
        if (afterAnswer) {
            afterAnswer();
        }
    }
    // Failures count too, so enter also returns when the query fails, as it does when the server
    // has nothing published.
    void onFailed(const char* error) override
    {
        FishNetCollideHandler::onFailed(error);
        ++answers;
    }
    int answers = 0;
    std::function<void()> afterAnswer;
};

// An odds document of the server's form: the defaults with some values replaced.
std::string oddsDocument(const std::vector<std::pair<std::string, std::string>>& replaced)
{
    // Replacements are made in the default document's own text, so the document keeps the server's
    // layout.
    std::string text = FishNetCollideHandler::defaultOddsDocument();
    for (const auto& [name, value] : replaced) {
        // The key includes its closing quote and the colon, so "huibaobi" does not match
        // "huibaobi2".
        std::string key = "\"" + name + "\" : ";
        std::size_t at = text.find(key);
        // A name the defaults lack is inserted right after the opening brace, with a trailing
        // comma because more members follow.
        if (at == std::string::npos) {
            text.insert(1, key + value + ",\n");
            continue;
        }
        std::size_t start = at + key.size();
        // A list value is replaced up to its closing bracket; a scalar up to the next comma,
        // newline or brace. For example, huibaobi 0.7 replaces only the default number after
        // "huibaobi" : .
        std::size_t end
            = value.front() == '[' ? text.find(']', start) + 1 : text.find_first_of(",\n}", start);
        text.replace(start, end - start, value);
    }
    return text;
}

class CatchOddsTest : public velorin_test::PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        services.version = "1.8.0";
        // The handler's queries go through these online services until TearDown uninstalls them.
        OnlinePort::install(&online);
        // Applying odds changes the shared game setting's fish expectations, so they are saved
        // here and restored after each test.
        savedExpectations = GameSetting::sharedGameSetting()->getFishExpectation();
    }

    void TearDown() override
    {
        OnlinePort::install(nullptr);
        // Puts back the random source that CatchDecisionTable replaced with scripted draws.
        GameRandom::setSource(nullptr);
        GameSetting::sharedGameSetting()->setFishExpectation(savedExpectations);
        engine2d::MainThreadQueue::drain();
        // Drops the shared user defaults, so the stored odds version is not carried into the next
        // test.
        engine2d::CCUserDefault::purgeSharedUserDefault();
        unsetenv("VELORIN_SETTING_GameServer");
        PlayerTest::TearDown();
    }

    // Enters the stage and waits for the answer to its version query and
    // for the download that the answer may start.
    void enter(Handler& handler, int scene)
    {
        // Counting answers first means an answer from an earlier entry cannot end the wait.
        int before = handler.answers;
        handler.initWithScene(scene);
        ASSERT_TRUE(velorin_test::runFramesUntil(
            [&] { return handler.answers > before && !handler.isDownloading(); }));
    }

    static std::string storedVersion()
    {
        // Empty when no version has been stored.
        return engine2d::CCUserDefault::sharedUserDefault()->getStringForKey(
            FishNetCollideHandler::kVersionKey, "");
    }

    static std::string readFile(const std::string& path)
    {
        // When the file cannot be opened, nothing is copied and the result is an empty string.
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    static void writeFile(const std::string& path, const std::string& text)
    {
        // Truncation replaces the whole cache file rather than overwriting only its start.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

    // The cache file deciphered by the test server's own cipher.
    static std::optional<std::string> cachedDocument()
    {
        // Empty optional when the file cannot be decoded with the test server's cipher.
        std::optional<std::string> text
            = velorin_test::server::decodeNum(readFile(FishNetCollideHandler::cacheFilePath()));
        if (text) {
            // Removes the NUL padding after the text, so "abc" followed by two NULs compares as
            // "abc".
            text->erase(text->find_last_not_of('\0') + 1);
        }
        return text;
    }

    velorin_test::TestServer server;
    OddsEndpoints odds { server };
    OnlineServices online;
    std::vector<float> savedExpectations;
};

// Nets of each stage against fish with hand-computed chances; the draws
// are scripted, the first one deciding whether the whole net misses.
TEST_F(CatchOddsTest, CatchDecisionTable)
{
    // The expectation and score of each candidate feed the chance arithmetic in the case comments;
    // gem has score 0 and cheap score 1.
    const Candidate perch { 3, 3.75f, 100 }, small { 9, 0.25f, 8 }, gem { 14, 1.0f, 0 },
        cheap { 10, 3.75f, 1 };
    struct Case {
        const char* what;
        int scene, level, consumed;
        std::vector<Candidate> fishes;
        std::vector<int> draws;
        std::vector<std::size_t> caught;
        std::size_t drawsTaken;
    } cases[] = {
        { "no-catch draw at k x 10000 misses the whole net", 1, 7, 0, { cheap, gem }, { 500 }, {}, 1 },
        { "an empty net draws once", 1, 1, 0, {}, { 501 }, {}, 1 },
        // ratio 0.92 / 0.95 covers 0.5: chance 0.25 / 8 = 312.5 in 10000
        { "budget covers the sum: expectation / score", 1, 1, 0, { small, small }, { 501, 312, 313 }, { 0 },
            3 },
        // 3.75 x (0.9684 / 7.5) / 100 = 48.4 in 10000
        { "budget below the sum: chances shrink alike", 1, 1, 0, { perch, perch }, { 501, 48, 49 }, { 0 },
            3 },
        // sin(pi / 2) = 1: ratio (0.92 + 0.3) / 0.95 = 1.284, chance 64.2
        { "scene 1 at the top of the swing", 1, 1, 350, { perch, perch }, { 9999, 64, 65 }, { 0 }, 3 },
        { "scene 2 swings half as fast", 2, 1, 700, { perch, perch }, { 9999, 64, 65 }, { 0 }, 3 },
        // ratio (0.87 + 0.3) / 0.95 = 1.2316, chance 61.6
        { "scene 3 swings five times slower", 3, 1, 1750, { perch, perch }, { 9999, 61, 62 }, { 0 }, 3 },
        // sin(pi / 10) = 0.309: ratio 1.0134, chance 50.7
        { "scene 3 a fifth of the way", 3, 1, 350, { perch, perch }, { 9999, 50, 51 }, { 0 }, 3 },
        // other scenes: ratio 0.8 / 0.95, chance 2 x (0.842 / 2) / 100 = 84.2
        { "another scene number takes the last row", 7, 1, 0, { { 1, 2.0f, 100 } }, { 9999, 84, 85 }, { 0 },
            2 },
        { "a chance above 9999 always catches", 1, 10, 0, { cheap }, { 501, 9999 }, { 0 }, 2 },
        { "fish without a score are caught without a draw", 1, 1, 0, { gem, small, gem }, { 501, 9999 },
            { 0, 2 }, 2 },
    };
    Handler handler;
    // Made before the draws are scripted: the player draws as it is built.
    // The swing follows what the play session's main player has consumed.
    PlayerActorBase* player = playingPlayer();
    GameRandom::setSource(scriptedCatchDraw);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the scene for each case selects its row of odds and its swing speed.
        handler.initWithScene(c.scene);
        // The amount consumed sets where the swing stands, as the scene comments work out.
        player->setTotalConsume(c.consumed);
        g_catchDraws = c.draws;
        g_catchDrawn = 0;
        // Results are indexes into the fish list; for example, in the case with two small fish,
        // draw 312 is below the chance of 312.5 and catches fish 0, and draw 313 leaves fish 1
        // uncaught.
        EXPECT_EQ(handler.judgeCatchFishes(c.level, c.fishes), c.caught);
        // Also proves that no extra draw was taken after the scripted ones.
        EXPECT_EQ(g_catchDrawn, c.drawsTaken);
    }
}

TEST_F(CatchOddsTest, DefaultsAtEveryStageEntry)
{
    Handler handler;
    std::vector<float> defaults
        = { 3.75f, 3.75f, 3.33f, 3.33f, 3.33f, 2.734f, 2.343f, 2.4605f, 2.12f, 2.0f, 1.0f, 1.0f, 1.0f };
    // With nothing published, every query fails, so each entry, revisits included, keeps the 13
    // default expectations for all three scenes.
    for (int scene : { 1, 3, 2, 1 }) {
        enter(handler, scene);
        EXPECT_FALSE(handler.getCatchModelOn());
        EXPECT_EQ(GameSetting::sharedGameSetting()->getFishExpectation(), defaults);
        for (int each = 1; each <= 3; ++each) {
            EXPECT_EQ(handler.getSceneOdds(each).fishExpection, defaults);
        }
    }
    // Scene 3's default payout ratio 0.87 is the value the swing cases in CatchDecisionTable use.
    EXPECT_FLOAT_EQ(handler.getSceneOdds(3).huibaobi, 0.87f);
    EXPECT_TRUE(storedVersion().empty()) << "a failed query applies nothing";
}

TEST_F(CatchOddsTest, CacheFileRoundTrip)
{
    Handler handler;
    // The first entry finds no cache and writes the default document into it.
    enter(handler, 1);
    // First entry: the default document, enciphered under the shared key.
    std::optional<std::string> written = cachedDocument();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, FishNetCollideHandler::defaultOddsDocument());
    ASSERT_NE(handler.getOddsText(), nullptr);
    EXPECT_EQ(std::string(handler.getOddsText()), *written);
    // The default document reports version -1.
    EXPECT_EQ(handler.getOddsVersion(), -1);

    // A document the server side enciphered is read back as it is.
    std::string served = oddsDocument({ { "version", "4" }, { "huibaobi2", "0.5" } });
    // Enciphered by the test server; the entry of scene 2 must decode it into the same text.
    writeFile(FishNetCollideHandler::cacheFilePath(), velorin_test::server::encodeNum(served));
    enter(handler, 2);
    EXPECT_EQ(std::string(handler.getOddsText()), served);
    EXPECT_EQ(handler.getOddsVersion(), 4);

    // The client's cipher and the file writer agree with the server's.
    CGameDataManager files;
    std::string enciphered, deciphered;
    // Enciphers with the client's cipher and writes the file with the client's writer; the
    // server's decoder must recover the same text, and the client's decipher then reads the file
    // back too.
    ASSERT_TRUE(files.Crypt(served.c_str(), enciphered, CGameDataManager::kEncipher, nullptr));
    ASSERT_TRUE(files.WriteFile(FishNetCollideHandler::cacheFilePath().c_str(), enciphered.c_str()));
    EXPECT_EQ(cachedDocument(), served);
    ASSERT_TRUE(files.Crypt(readFile(FishNetCollideHandler::cacheFilePath()).c_str(), deciphered,
        CGameDataManager::kDecipher, nullptr));
    EXPECT_EQ(deciphered, served);
}

TEST_F(CatchOddsTest, DamagedOrHostileCacheIsReplacedByTheDefaults)
{
    struct Case {
        const char* what;
        std::string content;
        std::size_t lines;
    } cases[] = {
        { "not Base64 of a cipher text", "#### not enciphered ####", 1 },
        { "not JSON", velorin_test::server::encodeNum("version=3"), 1 },
        { "a value out of range", velorin_test::server::encodeNum(oddsDocument({ { "kengdie3", "1.0" } })),
            1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes the file before a new handler starts, so the damaged cache is what
        // initWithScene reads first.
        writeFile(FishNetCollideHandler::cacheFilePath(), c.content);
        velorin_test::ReportLog log;
        Handler handler;
        handler.initWithScene(1);
        // The version query every handler sends has a line of its own for
        // its reply, written by the transfer's thread whenever the reply
        // comes, maybe during a later case: only the cache's lines count.
        const std::vector<std::string> lines = log.lines();
        // rfind at position 0 is a prefix test, so lines beginning "reply of " are left out.
        const auto cacheLines = std::count_if(lines.begin(), lines.end(),
            [](const std::string& line) { return line.rfind("reply of ", 0) != 0; });
        EXPECT_EQ(static_cast<std::size_t>(cacheLines), c.lines) << log.text();
        // The damaged cache is replaced by the default document, and the handler still uses its
        // cache.
        EXPECT_EQ(cachedDocument(), FishNetCollideHandler::defaultOddsDocument());
        EXPECT_FALSE(handler.getNoCache());
    }
}

TEST_F(CatchOddsTest, VersionQuerySendsOnlyTheInstallId)
{
    Handler handler;
    enter(handler, 1);
    std::vector<velorin_test::RecordedRequest> queries = odds.queries();
    ASSERT_EQ(queries.size(), 1u);
    std::string id = engine2d::InstallId::get();
    EXPECT_EQ(queries[0].method, "GET");
    // Install id goes in both udid and mac, and version 1.8.0 appears as 180; nothing else is
    // sent.
    EXPECT_EQ(queries[0].query, "Zelt1peizhi/getPeizhi/udid=" + id + "&mac=" + id + "&iosVersion=180");
}

TEST_F(CatchOddsTest, RepliesToTheVersionQuery)
{
    // The list holds a text entry "x" among the numbers, to show how a non-number is treated.
    const std::string tuned = oddsDocument(
        { { "beTestScene1", "1" }, { "huibaobi", "0.7" }, { "fishExpection", "[2.5, \"x\", 1.5]" } });
    Handler handler;

    // The server has no odds: "-2" is stored and the defaults stay.
    odds.publish(0, tuned);
    enter(handler, 1);
    EXPECT_EQ(storedVersion(), "-2");
    EXPECT_FALSE(handler.getCatchModelOn());
    EXPECT_TRUE(odds.documentRequests().empty());

    // A refusal applies the cached odds, the defaults here.
    Reply refused;
    refused.body = R"({"status":"fail"})";
    odds.answerQuery(refused);
    enter(handler, 1);
    EXPECT_EQ(storedVersion(), "-1");
    EXPECT_FALSE(handler.getCatchModelOn());

    // A newer version is downloaded and cached for the next entry; this
    // entry plays on with what it read.
    odds.publish(5, tuned);
    enter(handler, 1);
    EXPECT_EQ(odds.documentRequests().size(), 1u);
    std::optional<std::string> cached = cachedDocument();
    ASSERT_TRUE(cached.has_value());
    CDictionaryDataGather document;
    document.ParseFromString(cached->c_str());
    EXPECT_EQ(document.GetInt("version", 0), 5);
    EXPECT_DOUBLE_EQ(document.GetDouble("huibaobi", 0), 0.7);
    EXPECT_FALSE(handler.getCatchModelOn());
    EXPECT_FLOAT_EQ(handler.getSceneOdds(1).huibaobi, 0.92f);

    // The same version again: no download, the cached document applies.
    enter(handler, 1);
    EXPECT_EQ(odds.documentRequests().size(), 1u);
    EXPECT_EQ(storedVersion(), "5");
    EXPECT_TRUE(handler.getCatchModelOn());
    EXPECT_FLOAT_EQ(handler.getSceneOdds(1).huibaobi, 0.7f);
    // The list is padded to 15 values with 1.0, and "x" also becomes 1.0: 2.5, 1.0, 1.5, then
    // twelve more 1.0.
    std::vector<float> expected(15, 1.0f);
    expected[0] = 2.5f;
    expected[2] = 1.5f;
    EXPECT_EQ(GameSetting::sharedGameSetting()->getFishExpectation(), expected);
    EXPECT_EQ(handler.getSceneOdds(2).fishExpection.size(), 15u);

    // Scene 2 of the same document keeps the switch off.
    enter(handler, 2);
    EXPECT_FALSE(handler.getCatchModelOn());
}

// The version reply only starts the download: the document reaches the
// cache in a later frame, and a handler gone by then hears nothing.
TEST_F(CatchOddsTest, TheDownloadAnswersInALaterFrame)
{
    Handler handler;
    enter(handler, 1);
    const std::optional<std::string> before = cachedDocument();
    ASSERT_TRUE(before.has_value());

    odds.publish(6, oddsDocument({ { "huibaobi", "0.6" } }));
    bool downloadingAtAnswer = false;
    std::optional<std::string> cachedAtAnswer;
    // Runs inside onLoaded, so it records the state at the moment of the answer, before any later
    // frame.
    handler.afterAnswer = [&] {
        downloadingAtAnswer = handler.isDownloading();
        cachedAtAnswer = cachedDocument();
    };
    enter(handler, 1);
    EXPECT_TRUE(downloadingAtAnswer);
    EXPECT_EQ(cachedAtAnswer, before) << "the answer's frame waits on nothing";
    CDictionaryDataGather cached;
    cached.ParseFromString(cachedDocument().value_or("").c_str());
    // By the time enter returns, the download has finished and the cache holds version 6.
    EXPECT_EQ(cached.GetInt("version", 0), 6);

    odds.publish(7, oddsDocument({ { "huibaobi", "0.5" } }));
    const std::string kept = readFile(FishNetCollideHandler::cacheFilePath());
    {
        // Destroyed at the closing brace while its download is still running.
        Handler gone;
        gone.initWithScene(1);
        ASSERT_TRUE(velorin_test::runFramesUntil([&] { return gone.answers > 0; }));
        EXPECT_TRUE(gone.isDownloading());
    }
    // Waiting for the second document request and then another 0.2 seconds gives the orphaned
    // download time to finish; the cache must still hold the version 6 bytes.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return odds.documentRequests().size() == 2; }));
    velorin_test::runFramesFor(0.2);
    EXPECT_EQ(readFile(FishNetCollideHandler::cacheFilePath()), kept);
}

TEST_F(CatchOddsTest, HostileOrBrokenRepliesKeepTheCurrentOdds)
{
    // A second server, so a document address on another host can be told apart; the last check
    // shows it was never asked.
    velorin_test::TestServer elsewhere;
    Reply cutQuery;
    cutQuery.body = OddsEndpoints::versionReply(3, odds.documentUrl());
    cutQuery.truncateAfter = 20;
    Reply cutDocument;
    cutDocument.body = velorin_test::server::encodeNum(oddsDocument({ { "beTestScene1", "1" } }));
    cutDocument.truncateAfter = 10;
    Reply garbage;
    garbage.body = velorin_test::server::encodeNum("not a document at all");

    struct Case {
        const char* what;
        int version;
        std::string document; // published beside the version
        std::optional<Reply> query; // replaces the published answer
        std::optional<Reply> body; // replaces the published document
        std::string url; // the reply's address of the document
        std::size_t documentRequests;
        std::string logged; // part of the one line expected
    } cases[] = {
        { "no-catch chance of 1", 7, oddsDocument({ { "kengdie", "1" } }), {}, {}, "", 1,
            "kengdie out of range" },
        { "payout ratio far above 1", 7, oddsDocument({ { "huibaobi2", "40" } }), {}, {}, "", 1, "huibaobi" },
        { "swing above the ratio", 7, oddsDocument({ { "parA3", "0.95" } }), {}, {}, "", 1, "parA" },
        { "swing step of 1e30", 7, oddsDocument({ { "parOmiga", "1e30" } }), {}, {}, "", 1, "parOmiga" },
        { "negative expectation", 7, oddsDocument({ { "fishExpection3", "[1, -3]" } }), {}, {}, "", 1,
            "fishExpection" },
        { "switch value 2", 7, oddsDocument({ { "beTestScene1", "2" } }), {}, {}, "", 1, "beTestScene" },
        { "address on another host", 7, oddsDocument({}), {}, {}, elsewhere.url(OddsEndpoints::kDocumentPath),
            0, "not the game server" },
        { "address with credentials", 7, oddsDocument({}), {}, {},
            "http://127.0.0.1:" + std::to_string(server.port()) + "@evil.invalid"
                + OddsEndpoints::kDocumentPath,
            0, "not the game server" },
        { "truncated version reply", 7, oddsDocument({}), cutQuery, {}, "", 0, "cut short" },
        { "truncated document", 7, oddsDocument({}), {}, cutDocument, "", 1, "cut short" },
        { "document that is not JSON", 7, oddsDocument({}), {}, garbage, "", 1,
            "catch odds document refused" },
    };
    Handler handler;
    enter(handler, 1);
    // The cache after the first entry holds the default document, and every case must leave it
    // byte for byte the same.
    const std::string before = readFile(FishNetCollideHandler::cacheFilePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t requestsBefore = odds.documentRequests().size();
        odds.publish(c.version, c.document, c.url);
        if (c.query) {
            odds.answerQuery(*c.query);
        }
        if (c.body) {
            odds.answerDocument(*c.body);
        }
        velorin_test::ReportLog log;
        enter(handler, 1);
        // A refused address or a cut version reply starts no download, while the other cases fetch
        // the document once before refusing it.
        EXPECT_EQ(odds.documentRequests().size() - requestsBefore, c.documentRequests);
        EXPECT_EQ(readFile(FishNetCollideHandler::cacheFilePath()), before)
            << "the cache keeps the old document";
        EXPECT_FALSE(handler.getCatchModelOn());
        // Scene 1's no-catch chance stays at its default of 0.05.
        EXPECT_FLOAT_EQ(handler.getSceneOdds(1).kengdie, 0.05f);
        ASSERT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.lines()[0].find(c.logged), std::string::npos) << log.text();
    }
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(CatchOddsTest, UrlEncodingOfTheNineCharacters)
{
    // Each of the nine characters is encoded as % followed by two uppercase hex digits.
    EXPECT_EQ(
        FishNetCollideHandler::urlEncode("a;b@c+d$e!f'g(h)i*j"), "a%3Bb%40c%2Bd%24e%21f%27g%28h%29i%2Aj");
    // Characters with a role in addresses, including %, are left as they are, so %20 is not
    // encoded a second time.
    EXPECT_EQ(FishNetCollideHandler::urlEncode("http://h/p?x=1&y=%20"), "http://h/p?x=1&y=%20");
}

} // namespace
