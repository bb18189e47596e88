/*
 * Drives the analytics recorder through its free functions under a fixed clock and checks what
 * lands in its record store and in the library's log files. Store rows are read through the shared
 * manager's RecordStore. Log records come from CorvaneHome's records, and only records of type NE
 * are kept, split into named events. Tests move time with setClock and advance and run the
 * scheduler with tick. Loop iterations purge the shared manager and SDK and delete folders so each
 * pass starts empty. Cases cover splitting days and sessions, event parameters, recovery from an
 * unusable store, the once-per-install first notice, and the app id named in the session.
 */
#include "analytics/CorvaneDataManager.h"

#include "analytics/ServerSettings.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/RecordStore.h"
#include "tests/analytics/CorvaneHome.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

namespace {

using velorin_test::CorvaneHome;

class CorvaneDataManagerTest : public CorvaneHome {
protected:
    // Tests write this path directly to plant an unusable store before the manager opens it.
    static std::string storePath() { return engine2d::AppFolders::documents() + "/CorvaneUserLog.sqlite"; }

    // Queries the shared manager's own store and returns every row as a map from the named columns
    // to their integer values. A missing store is reported as a failure and yields no rows, so the
    // size checks that follow fail too.
    static std::vector<std::map<std::string, int64_t>> rows(const char* sql, std::vector<const char*> columns)
    {
        std::vector<std::map<std::string, int64_t>> found;
        RecordStore* store = CorvaneDataManager::sharedManager()->store();
        if (!store) {
            ADD_FAILURE() << "no store";
            return found;
        }
        RecordStore::Statement query = store->prepare(sql);
        while (query.step()) {
            std::map<std::string, int64_t> row;
            for (const char* column : columns) {
                row[column] = query.integerAt(column);
            }
            found.push_back(row);
        }
        return found;
    }

    // The events recorded so far by name, each with its parameters.
    static std::vector<std::pair<std::string, Json::Value>> events()
    {
        std::vector<std::pair<std::string, Json::Value>> found;
        for (const Json::Value& record : records("Log")) {
            // Only records whose LT is NE hold events. Every other member besides LT and SI is an
            // event name whose value is its parameters as JSON text, so one record can yield
            // several events.
            if (record["LT"].asString() != "NE") {
                continue;
            }
            for (const std::string& member : record.getMemberNames()) {
                if (member == "LT" || member == "SI") {
                    continue;
                }
                found.emplace_back(member, parse(record[member].asString()));
            }
        }
        return found;
    }

    // One update of a whole second runs any scheduler timer now due, without waiting in real time.
    static void tick() { engine2d::CCDirector::sharedDirector()->getScheduler()->update(1.0f); }

    CorvaneDataManagerTest()
    {
        // Every test reports game version 1.2 and the same player facts, so report values are
        // fixed: 7, 450 and 1200 reappear in the daily events below. The destructor clears these
        // facts again.
        setAnalyticsGameFacts("1.2", [] { return AnalyticsPlayerFacts { 7, 3, 450, 1200 }; });
    }

    ~CorvaneDataManagerTest() override { setAnalyticsGameFacts("", nullptr); }
};

TEST_F(CorvaneDataManagerTest, CoinsEarnedEitherSideOfMidnightLandInTwoDays)
{
    // One second before midnight, so advance(2) lands one second into the next day and the coins
    // split 10 against 5 + 1 = 6 across two DailyStatus rows.
    std::time_t lastSecond = velorin_test::localTime(2026, 6, 10, 23, 59, 59);
    setClock(lastSecond);
    initAnalytics();
    addAnalyticsCoinsEarned(10);
    advance(2);
    addAnalyticsCoinsEarned(5);
    addAnalyticsCoinsEarned(1);
    saveAnalyticsData();

    auto days = rows("SELECT add_time, earn_coins, data_post FROM DailyStatus ORDER BY add_time",
        { "add_time", "earn_coins", "data_post" });
    ASSERT_EQ(days.size(), 2u);
    EXPECT_EQ(days[0]["add_time"], lastSecond);
    EXPECT_EQ(days[0]["earn_coins"], 10);
    // A day's row keeps the time of its first addition, lastSecond + 2 here, not the midnight that
    // starts the day.
    EXPECT_EQ(days[1]["add_time"], lastSecond + 2);
    EXPECT_EQ(days[1]["earn_coins"], 6);
    auto session = rows("SELECT normal_earn_coins FROM SessionInfo", { "normal_earn_coins" });
    ASSERT_EQ(session.size(), 1u);
    EXPECT_EQ(session[0]["normal_earn_coins"], 16) << "the session counts across the days";

    // The next day sends the day before, once, in the order of its report.
    sendAnalyticsData();
    // The second send finds the first day already posted and sends nothing more, which is why each
    // expected event appears once.
    sendAnalyticsData();
    saveAnalyticsData();
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> expected = {
        { "101", { { "1", "7" } } },
        { "20", { { "109", "753" } } },
        { "2", { { "103", "450" } } },
        { "3", { { "104", "1200" } } },
        { "4", { { "105", "0" } } },
        { "5", { { "106", "10" } } },
    };
    std::vector<std::pair<std::string, Json::Value>> sent;
    // Session reports, named 21, are dropped here; the session test below checks them.
    for (const auto& event : events()) {
        if (event.first != "21") {
            sent.push_back(event);
        }
    }
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i].first, expected[i].first);
        for (const auto& [key, value] : expected[i].second) {
            EXPECT_EQ(sent[i].second[key].asString(), value) << sent[i].first;
        }
        // Every daily event carries 102 set to the first day's time, not the time of sending.
        EXPECT_EQ(sent[i].second["102"].asString(), std::to_string(lastSecond)) << sent[i].first;
    }
    days = rows("SELECT data_post FROM DailyStatus ORDER BY add_time", { "data_post" });
    EXPECT_EQ(days[0]["data_post"], 1);
    EXPECT_EQ(days[1]["data_post"], 0) << "today is not sent";
}

TEST_F(CorvaneDataManagerTest, ASessionRestartsAfterMoreThanSixtySecondsAndIsReportedWithItsRealEnd)
{
    // A 60-second absence is the longest that keeps the session; at 61 it ends and another begins.
    for (int away : { 60, 61 }) {
        SCOPED_TRACE(away);
        // Each pass discards the shared manager, SDK, documents and log folder, so the second pass
        // sees none of the first pass's rows or events.
        CorvaneDataManager::purgeSharedManager();
        TMCorvane::purgeSharedSDK();
        std::filesystem::remove_all(engine2d::AppFolders::documents());
        std::filesystem::remove_all(folder());
        setClock(start);
        initAnalytics();
        advance(50);
        // Ticking after 50 seconds records start + 50 as the session's end before the app goes to
        // the background.
        tick();
        analyticsDidEnterBackground();
        saveAnalyticsData();
        advance(away);
        tick(); // a timer that fires in the background moves no end
        sendAnalyticsData();
        restartAnalyticsSessionIfNeeded();
        saveAnalyticsData();

        auto sessionRows = rows("SELECT start_time, end_time, data_post FROM SessionInfo ORDER BY start_time",
            { "start_time", "end_time", "data_post" });
        // A gap of 61 leaves two session rows, and the first is reported once with 102 = start and
        // 118 = start + 50, its real end rather than the return time. A gap of 60 keeps one row
        // and reports nothing.
        ASSERT_EQ(sessionRows.size(), away > 60 ? 2u : 1u);
        EXPECT_EQ(sessionRows[0]["start_time"], start);
        EXPECT_EQ(sessionRows[0]["end_time"], start + 50);
        std::vector<Json::Value> reported;
        for (const auto& [name, parameters] : events()) {
            if (name == "21") {
                reported.push_back(parameters);
            }
        }
        if (away > 60) {
            EXPECT_EQ(sessionRows[0]["data_post"], 1);
            // The new session starts at the moment of return, start + 50 + away.
            EXPECT_EQ(sessionRows[1]["start_time"], start + 50 + away);
            ASSERT_EQ(reported.size(), 1u);
            EXPECT_EQ(reported[0]["102"].asString(), std::to_string(start));
            EXPECT_EQ(reported[0]["118"].asString(), std::to_string(start + 50));
        } else {
            EXPECT_TRUE(reported.empty());
        }
    }
}

TEST_F(CorvaneDataManagerTest, EventsCarryTheTimeAndTheGivenPairs)
{
    initAnalytics();
    std::string moment = std::to_string(start);
    // Arguments are the name, then value-key pairs, ending with nullptr. Event 6 gets
    // OpenGameMoney = 1200, event 7 drops its unpaired trailing value, and a pair keyed 102 in
    // event 8 replaces the time otherwise stamped there.
    logAnalyticsEvent("6", "1200", "OpenGameMoney", nullptr);
    logAnalyticsEvent("7", "a", "first", "unpaired", nullptr);
    logAnalyticsEvent("8", "12345", "102", nullptr);
    // The map overload keeps values containing spaces, ampersands and equals signs exactly as
    // given.
    logAnalyticsEvent(std::string("USERLOG_BUY_GOOD_SUCCESS"), { { "GoodName", "net & bait=1" } });
    std::map<std::string, std::map<std::string, std::string>> expected = {
        { "6", { { "102", moment }, { "OpenGameMoney", "1200" } } },
        { "7", { { "102", moment }, { "first", "a" } } },
        { "8", { { "102", "12345" } } },
        { "USERLOG_BUY_GOOD_SUCCESS", { { "102", moment }, { "GoodName", "net & bait=1" } } },
    };
    // Collecting into maps makes the comparison ignore the order of events and of their
    // parameters.
    std::map<std::string, std::map<std::string, std::string>> found;
    for (const auto& [name, parameters] : events()) {
        for (const std::string& key : parameters.getMemberNames()) {
            found[name][key] = parameters[key].asString();
        }
    }
    EXPECT_EQ(found, expected);
}

TEST_F(CorvaneDataManagerTest, AStoreThatCannotBeOpenedIsMovedAsideAndPlayGoesOn)
{
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Two kinds of unusable store: 4096 bytes that are not a database, and a database whose
    // DailyStatus table has the wrong columns.
    for (const Case& bad : {
             Case { "not a database",
                 [] { std::ofstream(storePath(), std::ios::binary) << std::string(4096, '\x5a'); } },
             Case { "tables of another shape",
                 [] {
                     RecordStore other;
                     // The callback passed to open creates a DailyStatus with a single day column,
                     // so the file is a database of the wrong shape when the manager reaches it.
                     other.open(storePath(), [](RecordStore& store) {
                         return store.execute("CREATE TABLE DailyStatus (day TEXT)");
                     });
                 } },
         }) {
        SCOPED_TRACE(bad.name);
        // Only the manager is purged; the documents folder is recreated empty so the planted file
        // is the only store present.
        CorvaneDataManager::purgeSharedManager();
        std::filesystem::remove_all(engine2d::AppFolders::documents());
        std::filesystem::create_directories(engine2d::AppFolders::documents());
        bad.make();
        velorin_test::ReportLog log;
        // There is no initAnalytics here. Adding coins and saving must still reach a store, log
        // the problem, and write 25 into a fresh DailyStatus row.
        addAnalyticsCoinsEarned(25);
        saveAnalyticsData();
        EXPECT_FALSE(log.lines().empty());
        auto days = rows("SELECT earn_coins FROM DailyStatus", { "earn_coins" });
        ASSERT_EQ(days.size(), 1u);
        EXPECT_EQ(days[0]["earn_coins"], 25);
        size_t aside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(engine2d::AppFolders::documents())) {
            std::string name = entry.path().filename().string();
            // Counts files named after the store with a further suffix, leaving out journal files;
            // exactly one means the old store was renamed rather than deleted.
            aside
                += name.rfind("CorvaneUserLog.sqlite.", 0) == 0 && name.find("-journal") == std::string::npos;
        }
        EXPECT_EQ(aside, 1u) << "the old store is kept beside the new one";
    }
}

TEST_F(CorvaneDataManagerTest, TheFirstNoticeGoesOncePerInstall)
{
    struct Case {
        const char* name;
        int firstAnswer; // the server's status for the first notice; later ones are answered
        bool heldAtFirstExit; // the first run ends while its notice waits on the server
        size_t notices; // after three starts
    };
    // Overrides the fixture's none setting so the notice can reach the loopback server.
    setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
    for (const Case& run : {
             // A notice answered 200 on the first launch is not sent again. A 500, or a notice cut
             // off at exit, stays owed and goes out on the second launch, giving two gathers in
             // three launches.
             Case { "answered", 200, false, 1 },
             Case { "refused once, then answered", 500, false, 2 },
             Case { "held at the first exit, then answered", 200, true, 2 },
         }) {
        SCOPED_TRACE(run.name);
        // Wiping the home makes each case a fresh install. Gathers are counted from before because
        // the server's list spans all cases.
        std::filesystem::remove_all(home.path());
        std::filesystem::create_directories(home.path());
        size_t before = statistics.gathers().size();
        velorin_test::ReportLog quiet; // the refused notice and the empty settings replies
        for (int launch = 0; launch < 3; ++launch) {
            velorin_test::Reply reply;
            // Only the first launch gets the case's answer; later launches are always answered 200
            // with an ok body.
            reply.status = launch == 0 ? run.firstAnswer : 200;
            reply.body = reply.status == 200 ? R"({"status":"ok"})" : "<html>500</html>";
            statistics.answer("gather", reply);
            bool held = launch == 0 && run.heldAtFirstExit;
            if (held) {
                // Holding the path keeps the request open, so the notice is still under way when
                // the app terminates.
                server.hold(velorin_test::StatisticsEndpoints::kPath);
            }
            initAnalytics();
            if (held) {
                // Leaving aborts the notice under way; it stays owed.
                while (statistics.gathers().size() == before) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            } else {
                // Otherwise waits for the first notice to finish, so its answer is settled before
                // termination.
                TMCorvane::sharedSDK()->corvaneSDK()->WaitForFirstNotice();
            }
            analyticsWillTerminate();
            // Released after termination so the next launch's request is not held; user defaults
            // are reset between launches.
            server.release(velorin_test::StatisticsEndpoints::kPath);
            engine2d::UserDefaults::resetStandardUserDefaults();
        }
        EXPECT_EQ(statistics.gathers().size() - before, run.notices);
    }
}

TEST_F(CorvaneDataManagerTest, TheSessionNamesTheEditionByTheStoreIdTheStorePageUses)
{
    velorin_test::ReportLog quiet; // the first notice finds no server
    initAnalytics();
    // The SDK's app id must be exactly the id that storeId() returns.
    EXPECT_EQ(TMCorvane::sharedSDK()->corvaneSDK()->AppId(), storeId());
    analyticsWillTerminate();
}

} // namespace
