/*
 * Tests the data manager's store of listed games and its publisher record. merge feeds a list
 * reply to praseData and rereads the store; the tests then read stored games back through the
 * fixture's store() and storedIds(), and use relaunch() to check what survives on disk. Cases
 * cover per-entry signing and validation, the list cap, the publisher's currency rate and reward
 * coins, the display and click counters, the redirect link, icon fetching and retries, a store
 * that cannot open, emptying on a new library version, and values holding quotes and SQL text.
 */
#include "sdk/moregames/TMMAdDataManager.h"
#include "sdk/moregames/TMMDataFetcher.h"
#include "sdk/moregames/TMMUtil.h"

#include "engine2d/platform/RecordStore.h"
#include "engine2d/platform/UserDefaults.h"
#include "tests/sdk/MoreGamesFixture.h"
#include "tests/support/ReportLog.h"
#include "tests/support/ServerFormats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace velorin_test;

namespace {

class MoreGamesStoreTest : public MoreGamesTest {
protected:
    void merge(const Json::Value& reply)
    {
        // The reread after praseData refreshes what adArray() returns, so tests can read either
        // the store or the array.
        dataManager().praseData(reply, kAppId);
        dataManager().readADDataFromLocalDatebase();
    }
    std::shared_ptr<TMMAdObject> storedAd(const std::string& appid)
    {
        // A linear search over every stored game; returns null when no game has that appid.
        for (const auto& ad : store().fetchAds()) {
            if (ad->app_id == appid) {
                return ad;
            }
        }
        return nullptr;
    }
    static Json::Value withSign(Json::Value entry, int offset)
    {
        // Shifts the numeric sign by offset; for example, a sign of "1000" with offset 1 becomes
        // "1001", so only the sign check fails. std::stoll throws if the sign is not a number.
        entry["sign"] = std::to_string(std::stoll(entry["sign"].asString()) + offset);
        return entry;
    }
    static std::string storePath() { return TMMDataFetcher::storePath(); }
    // Damaged stores moved aside ("TMMoreGame.sqlite.<why>-<time>").
    static std::size_t asideCopies()
    {
        std::size_t count = 0;
        for (const auto& entry :
            std::filesystem::directory_iterator(TMMDataFetcher::applicationDocumentsDirectory())) {
            // The comparison adds 1 for each name that starts with kFileName followed by a dot;
            // the store itself and its "-journal" file do not match.
            count += entry.path().filename().string().rfind(std::string(TMMDataFetcher::kFileName) + ".", 0)
                == 0;
        }
        return count;
    }
};

TEST_F(MoreGamesStoreTest, MergesEntryByEntry)
{
    // The renamed A carries a new name; with its sign shifted, the entry must not overwrite the
    // stored A.
    Json::Value renamed = listedGame("A");
    renamed["appname"] = "New name";
    Json::Value wrongKind = listedGame("C");
    // pos is given as a number where the listing expects a string.
    wrongKind["pos"] = 3;
    Json::Value many(Json::arrayValue);
    // 150 entries, which is more than kMaxAds.
    for (int i = 0; i < 150; ++i) {
        many.append(listedGame("M" + std::to_string(i), std::to_string(i)));
    }
    Json::Value twice = listReply({ listedGame("D"), listedGame("D") });
    Json::Value noList(Json::objectValue);
    Json::Value listIsObject(Json::objectValue);
    listIsObject["adlist"] = listedGame("X");

    struct Case {
        const char* name;
        Json::Value reply;
        std::vector<std::string> stored; // after a first list of A and B
        const char* logged;
    };
    const Case cases[] = {
        { "a sign one off skips that entry only",
            listReply({ listedGame("A"), withSign(listedGame("C"), 1) }), { "A" },
            "sign is invalid, appid = C" },
        { "the publishing game never lists itself", listReply({ listedGame(kAppId), listedGame("B") }),
            { "B" }, nullptr },
        { "an empty list deletes every game", listReply({}), {}, nullptr },
        { "an absent list deletes none", noList, { "A", "B" }, "no adlist" },
        { "a list that is an object deletes none", listIsObject, { "A", "B" }, "no adlist" },
        { "a stored game with a bad sign keeps its data",
            listReply({ withSign(renamed, -1), listedGame("B") }), { "A", "B" },
            "sign is invalid, appid = A" },
        { "a value of the wrong kind skips the entry", listReply({ listedGame("A"), wrongKind }), { "A" },
            "invalid argument, appid = C" },
        { "an entry that is no object is skipped", listReply({ Json::Value("A"), listedGame("B") }), { "B" },
            "invalid argument" },
        { "a game listed twice is stored once", twice, { "D" }, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh A and B, merges its reply, checks the stored ids and the
        // log, and then relaunches to check what persisted.
        merge(listReply({ listedGame("A", "1"), listedGame("B", "2") }));
        ASSERT_EQ(storedIds(), (std::vector<std::string> { "A", "B" }));
        ReportLog log;
        merge(c.reply);
        EXPECT_EQ(storedIds(), c.stored);
        if (c.logged) {
            EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        }
        // Stored A keeps its listed name "Game" in every case, so no refused or renamed entry ever
        // overwrote it.
        if (auto a = storedAd("A")) {
            EXPECT_EQ(a->app_name, "Game");
        }
        relaunch();
        EXPECT_EQ(storedIds(), c.stored) << "after a new launch";
        // The empty list deletes every game, so the next case starts from nothing.
        merge(listReply({}));
    }

    {
        SCOPED_TRACE("a list past the cap");
        Json::Value reply(Json::objectValue);
        reply["adlist"] = many;
        ReportLog log;
        merge(reply);
        // Storage stops at kMaxAds, while the log reports the 150 entries that were received.
        EXPECT_EQ(storedIds().size(), TMMAdDataManager::kMaxAds);
        EXPECT_NE(log.text().find("150 entries"), std::string::npos) << log.text();
    }
}

TEST_F(MoreGamesStoreTest, PublisherRecordsAreCheckedBeforeTheyCount)
{
    // A valid publisher record sets the rate to 10. Records for another app, with a shifted sign
    // or with a numeric rate are each refused with exactly one log line, and the rate of 10 and
    // the name Coins persist across a relaunch.
    merge(listReply({}, CrossPromotionEndpoints::appinfo(kAppId, "1", "Coins", "10")));
    ASSERT_EQ(dataManager().tmmPublisher()->currencyrate, 10.0);

    Json::Value badSign = CrossPromotionEndpoints::appinfo(kAppId, "1", "Coins", "50");
    badSign["sign"] = std::to_string(std::stoll(badSign["sign"].asString()) + 1);
    Json::Value wrongKind = CrossPromotionEndpoints::appinfo(kAppId, "1", "Coins", "50");
    wrongKind["currencyrate"] = 50;
    const Json::Value refused[] = {
        CrossPromotionEndpoints::appinfo("other", "1", "Coins", "50"),
        badSign,
        wrongKind,
    };
    for (const Json::Value& appinfo : refused) {
        ReportLog log;
        merge(listReply({}, appinfo));
        EXPECT_EQ(dataManager().tmmPublisher()->currencyrate, 10.0) << appinfo.toStyledString();
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
    relaunch();
    EXPECT_EQ(dataManager().tmmPublisher()->currencyrate, 10.0);
    EXPECT_EQ(dataManager().tmmPublisher()->currencyname, "Coins");
}

TEST_F(MoreGamesStoreTest, RewardsComeFromTheRateAndAreCapped)
{
    struct Case {
        const char* incentive;
        const char* rate;
        const char* rewardcoins;
        bool shown;
        int coins;
    };
    // Fields are the incentive flag, the rate, the game's reward coins, whether the reward shows
    // and the expected coins. For example, 10 × 2.5 gives 25 and 3 × 0.5 gives 1, while 10 × 150 =
    // 1500 and 1e300 are both capped at 999. The reward is hidden when incentives are off, when
    // the rate is 0, or when the coins are 0 or negative.
    const Case cases[] = {
        { "1", "10", "150", true, 999 },
        { "1", "10", "2.5", true, 25 },
        { "1", "1.5", "10", true, 10 },
        { "1", "3", "0.5", true, 1 },
        { "1", "0", "10", false, 0 },
        { "0", "10", "10", false, 0 },
        { "1", "10", "0", false, 0 },
        { "1", "10", "-4", false, 0 },
        { "1", "10", "1e300", true, 999 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.incentive) + " " + c.rate + " " + c.rewardcoins);
        CrossPromotionEndpoints::Game paying;
        paying.appid = "P";
        paying.rewardcoins = c.rewardcoins;
        merge(listReply({ CrossPromotionEndpoints::game(paying) },
            CrossPromotionEndpoints::appinfo(kAppId, c.incentive, "Coins", c.rate)));
        ASSERT_EQ(dataManager().adArray().size(), 1u);
        const TMMAdObject& ad = *dataManager().adArray().front();
        EXPECT_EQ(ad.showRewardInfo, c.shown);
        if (c.shown) {
            EXPECT_EQ(ad.rewardCount, c.coins);
        }
    }
    // rewardCoins is called directly with the rate first and the game's coins second.
    EXPECT_EQ(TMMAdDataManager::rewardCoins(10, 150), 999);
    EXPECT_EQ(TMMAdDataManager::rewardCoins(10, 99.9), 999);
    EXPECT_EQ(TMMAdDataManager::rewardCoins(10, 2.5), 25);
}

TEST_F(MoreGamesStoreTest, CountersGrowAndAreKept)
{
    merge(listReply({ listedGame("A") }));
    struct Case {
        const char* before;
        const char* after;
    };
    // The counters are strings; an empty, negative or non-numeric value starts over, so one add
    // gives "1", while "41" gives "42". The relaunch checks that each result was saved.
    const Case cases[] = { { "-3", "1" }, { "", "1" }, { "0", "1" }, { "41", "42" }, { "abc", "1" } };
    for (const Case& c : cases) {
        auto ad = storedAd("A");
        ad->displayed = c.before;
        ad->clicked = c.before;
        ad->addADDisplayedCount();
        ad->addADClickedCount();
        relaunch();
        EXPECT_EQ(storedAd("A")->displayed, c.after) << c.before;
        EXPECT_EQ(storedAd("A")->clicked, c.after) << c.before;
    }
    // A game listed again keeps its counters.
    merge(listReply({ listedGame("A") }));
    // "1" is left over from the last case ("abc"), which shows the merge did not reset it.
    EXPECT_EQ(storedAd("A")->displayed, "1");
}

TEST_F(MoreGamesStoreTest, RedirectLinkCarriesTheCountersAndTheQuery)
{
    CrossPromotionEndpoints::Game listed;
    listed.appid = "A";
    listed.directlink = "http://127.0.0.1:9/r?app=A";
    merge(listReply({ CrossPromotionEndpoints::game(listed) }));
    auto ad = storedAd("A");
    ad->addADDisplayedCount();
    ad->addADDisplayedCount();
    ad->addADClickedCount();
    const std::string link = ad->redirectURL();
    // The counts and devicetype are appended to the link's existing query with "&", and no appid
    // is added.
    EXPECT_EQ(link.rfind("http://127.0.0.1:9/r?app=A&viewed=2&clicked=1&devicetype=", 0), 0u) << link;
    EXPECT_EQ(link.find("&appid="), std::string::npos) << link;
}

TEST_F(MoreGamesStoreTest, IconsAreFetchedKeptAndRetriedWhenUnusable)
{
    Reply html = replyOf(200, "<html>moved</html>", "text/html");
    Reply truncated = replyOf(
        200, velorin_test::server::pictureBytes(CrossPromotionEndpoints::kIconColour, 64, true), "image/png");
    // The body is cut off at half its length.
    truncated.truncateAfter = truncated.body.size() / 2;
    // One byte over kMaxIconBytes.
    Reply huge = replyOf(200, std::string(TMMAdObject::kMaxIconBytes + 1, 'x'), "image/png");
    Reply missing = replyOf(404, "none", "text/plain");
    const std::pair<const char*, Reply> unusable[]
        = { { "html", html }, { "truncated", truncated }, { "huge", huge }, { "missing", missing } };
    for (const auto& [name, reply] : unusable) {
        SCOPED_TRACE(name);
        endpoints.serveIcon(name, reply);
        CrossPromotionEndpoints::Game listed;
        listed.appid = name;
        listed.appimg = endpoints.iconUrl(name);
        ReportLog log;
        merge(listReply({ CrossPromotionEndpoints::game(listed) }));
        auto ad = storedAd(name);
        ASSERT_TRUE(ad);
        // Waiting for the download to end makes the checks below see its final outcome.
        ASSERT_TRUE(deliverUntil([&] { return !ad->isDownloading(); }));
        EXPECT_FALSE(ad->icon_image());
        EXPECT_NE(log.text().find(name), std::string::npos) << log.text();

        // The next read of the list asks again, and a good picture sticks.
        endpoints.serveIcon(name);
        int changes = 0;
        // The observer must fire exactly once for the good picture; it is removed afterwards
        // because its lambda refers to a local that ends with this iteration.
        int observer = ad->addIconObserver([&changes] { ++changes; });
        dataManager().readADDataFromLocalDatebase();
        ASSERT_TRUE(deliverUntil([&] { return !ad->isDownloading(); }));
        ASSERT_TRUE(ad->icon_image()) << log.text();
        EXPECT_EQ(ad->icon_image()->width(), CrossPromotionEndpoints::kIconSide);
        EXPECT_EQ(changes, 1);
        ad->removeIconObserver(observer);
    }

    // Each list above named only its own game: the last one is stored.
    relaunch();
    // Taken before the reread, so any new icon fetch would raise the count.
    const std::size_t asked = server.requests().size();
    ASSERT_TRUE(storedAd("missing"));
    EXPECT_TRUE(storedAd("missing")->icon_image()) << "the icon is kept in the store";
    dataManager().readADDataFromLocalDatebase();
    frames(3);
    EXPECT_EQ(server.requests().size(), asked) << "a kept icon is not fetched again";

    // The same URL again on a game with its icon starts nothing; on one
    // without, it fetches.
    auto ad = storedAd("missing");
    // Setting the same URL on a game that already has an icon starts no download, while a freshly
    // inserted game with that URL fetches one.
    ad->setImage_url(ad->image_url());
    EXPECT_FALSE(ad->isDownloading());
    auto fresh = store().insertAd();
    fresh->setImage_url(endpoints.iconUrl("missing"));
    EXPECT_TRUE(fresh->isDownloading());
    ASSERT_TRUE(deliverUntil([&] { return !fresh->isDownloading(); }));
    EXPECT_TRUE(fresh->icon_image());
}

TEST_F(MoreGamesStoreTest, AStoreThatCannotOpenIsMovedAsideAndPlayGoesOn)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        { "corrupt bytes",
            [](const std::string& path) {
                // Fills the store path with repeated filler bytes that do not form a readable
                // store.
                std::ofstream(path, std::ios::binary) << std::string(4096, '\x5a');
            } },
        { "a folder in the way",
            [](const std::string& path) { std::filesystem::create_directories(path + "/inside"); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the current library version keeps startup from emptying the store for a version
        // change, so only the damage is tested.
        engine2d::UserDefaults::standardUserDefaults().setString(
            TMMAdDataManager::kCurrentLocalVersionKey, TMMAdDataManager::kLibraryVersion);
        std::filesystem::create_directories(TMMDataFetcher::applicationDocumentsDirectory());
        const std::size_t asideBefore = asideCopies();
        c.damage(storePath());
        ReportLog log;
        merge(listReply({ listedGame("A") }));
        // Even after the damage, the merge ends with a persistent store and logs something; after
        // the relaunch, A is there and exactly one aside copy has been added.
        EXPECT_TRUE(store().isPersistent());
        EXPECT_FALSE(log.lines().empty());
        relaunch();
        EXPECT_EQ(storedIds(), (std::vector<std::string> { "A" }));
        EXPECT_EQ(asideCopies(), asideBefore + 1);
        relaunch();
        // Removing the store path lets the next case damage it from scratch.
        std::filesystem::remove_all(storePath());
    }
}

TEST_F(MoreGamesStoreTest, ANewLibraryVersionEmptiesTheStore)
{
    merge(listReply({ listedGame("A") }));
    engine2d::UserDefaults& defaults = engine2d::UserDefaults::standardUserDefaults();
    // The stored library version "1.9" differs from the current one, so the relaunch empties the
    // games, drops the list version key and records the current version, "2.0".
    defaults.setString(TMMAdDataManager::kListVersionKey, "7");
    defaults.setString(TMMAdDataManager::kCurrentLocalVersionKey, "1.9");
    defaults.synchronize();
    relaunch();
    EXPECT_TRUE(dataManager().adArray().empty());
    engine2d::UserDefaults& reread = engine2d::UserDefaults::standardUserDefaults();
    EXPECT_FALSE(reread.hasKey(TMMAdDataManager::kListVersionKey));
    std::string version;
    EXPECT_TRUE(reread.stringForKey(TMMAdDataManager::kCurrentLocalVersionKey, version));
    EXPECT_EQ(version, "2.0");
}

TEST_F(MoreGamesStoreTest, StoredValuesAreBoundNotSpliced)
{
    CrossPromotionEndpoints::Game listed;
    // The appid holds quotes and SQL text, and the name holds double quotes, a single quote and
    // UTF-8 bytes; both come back unchanged after the relaunch.
    listed.appid = "A'); drop table TMMAdObject; --";
    listed.appname = "Fish \"Deluxe\" ' \xe9\xad\x9a";
    merge(listReply({ CrossPromotionEndpoints::game(listed) }));
    relaunch();
    ASSERT_EQ(storedIds(), (std::vector<std::string> { listed.appid }));
    EXPECT_EQ(storedAd(listed.appid)->app_name, listed.appname);
}

} // namespace
