/*
 * Records the player's daily totals and play sessions in a local SQL store and reports them as
 * user-log events through the SDK's event writer. One instance, made on first use of
 * sharedManager, saves today's row when constructed. The scheduler ticks it so that the running
 * session's end time follows the clock. Every store access goes through context, which opens the
 * store lazily and keeps one transaction open until saveAllData commits it. Writes between commits
 * are batched, and reported rows get data_post = 1. The free functions at the end are the game's
 * entry points into the shared instance and the TMCorvane front.
 */
#include "analytics/CorvaneDataManager.h"

#include "analytics/CCorvaneSDK.h"
#include "analytics/CDictionaryDataGather.h"
#include "analytics/CUserAnalytic.h"
#include "analytics/CorvaneClock.h"
#include "analytics/ServerSettings.h"
#include "analytics/TMCorvane.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/UserDefaults.h"

#include <cstdarg>
#include <filesystem>
#include <vector>

namespace {

// Created by the first sharedManager call and cleared by purgeSharedManager, so a later call makes
// a new instance.
CorvaneDataManager* g_recorder = nullptr;
std::string g_appVersion;
// Asked only when a new day's row is inserted; while it is unset, the row gets default-constructed
// facts.
std::function<AnalyticsPlayerFacts()> g_playerFacts;

constexpr const char* kFirstRunKey = "kAppFirstRun";
constexpr const char* kDeviceTokenKey = "kDeviceToken";
constexpr long kDaySeconds = 86400;

// prepareTables probes these same lists and the report queries read them, so a store that opens
// has every column those queries read.
const char* kDailyColumns
    = "id, add_time, level, title, experience, coins, consumed_coins, earn_coins, data_post";
const char* kSessionColumns
    = "id, start_time, end_time, normal_time, season_time, normal_consumed, season_consumed, "
      "normal_earn_coins, season_earn_coins, data_post";

// Passed to open as its setup step; false makes the open fail, which openStore treats as a store
// to move aside.
bool prepareTables(RecordStore& store)
{
    if (!store.execute(
            "CREATE TABLE IF NOT EXISTS DailyStatus (id INTEGER PRIMARY KEY, add_time INTEGER, "
            "level INTEGER, title TEXT, experience INTEGER, coins INTEGER, consumed_coins INTEGER, "
            "earn_coins INTEGER, data_post INTEGER)")
        || !store.execute(
            "CREATE TABLE IF NOT EXISTS SessionInfo (id INTEGER PRIMARY KEY, start_time INTEGER, "
            "end_time INTEGER, normal_time INTEGER, season_time INTEGER, normal_consumed INTEGER, "
            "season_consumed INTEGER, normal_earn_coins INTEGER, season_earn_coins INTEGER, "
            "data_post INTEGER)")) {
        return false;
    }
    // Tables of the same name kept by something else are no store of ours.
    for (const std::string& probe : { std::string("SELECT ") + kDailyColumns + " FROM DailyStatus LIMIT 0",
             std::string("SELECT ") + kSessionColumns + " FROM SessionInfo LIMIT 0" }) {
        if (!store.prepare(probe.c_str()).valid()) {
            return false;
        }
    }
    return true;
}

// Seconds since 1970 of the local midnight that starts the day holding the
// moment.
std::time_t startOfDay(std::time_t moment)
{
    std::tm local {};
    localtime_r(&moment, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Let the system decide whether summer time holds at midnight.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// The next day's midnight: a day is not always 86400 s long.
std::time_t startOfNextDay(std::time_t midnight) { return startOfDay(midnight + kDaySeconds + 7200); }

int64_t lastInsertId(RecordStore& store)
{
    RecordStore::Statement query = store.prepare("SELECT last_insert_rowid() AS id");
    // 0 when the query yields no row; callers treat 0 as no current row, and an UPDATE with id 0
    // matches none.
    return query.step() ? query.integerAt("id") : 0;
}

std::string decimal(int64_t value) { return std::to_string(value); }

std::string timeText(const RecordStore::Statement& row, const char* column)
{
    // A NULL time is reported as kNoTime rather than 0.
    return row.isNullAt(column) ? decimal(CorvaneDataManager::kNoTime) : decimal(row.integerAt(column));
}

CUserAnalytic* eventWriter()
{
    CCorvaneSDK* core = TMCorvane::sharedSDK()->corvaneSDK();
    // Null while the front has no core; events are then dropped.
    return core ? core->UserAnalytic() : nullptr;
}

} // namespace

CorvaneDataManager* CorvaneDataManager::sharedManager()
{
    if (!g_recorder) {
        g_recorder = new CorvaneDataManager();
    }
    return g_recorder;
}

void CorvaneDataManager::purgeSharedManager()
{
    if (!g_recorder) {
        return;
    }
    // Saved before the ticks are removed and the instance released, so the last end time reaches
    // the store.
    g_recorder->saveAllData();
    engine2d::CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(g_recorder);
    g_recorder->release();
    g_recorder = nullptr;
}

void CorvaneDataManager::setGameFacts(
    const std::string& appVersion, std::function<AnalyticsPlayerFacts()> player)
{
    g_appVersion = appVersion;
    g_playerFacts = std::move(player);
}

CorvaneDataManager::CorvaneDataManager()
{
    // Today's row is found or made before the first tick; without a store the manager still runs,
    // with row id 0.
    saveDailyData();
    engine2d::CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(CorvaneDataManager::update), this, static_cast<float>(kTimerInterval), false);
}

CorvaneDataManager::~CorvaneDataManager() { m_store.close(); }

bool CorvaneDataManager::openStore()
{
    if (m_store.isOpen()) {
        return true;
    }
    std::string path = engine2d::AppFolders::documents() + "/" + kStoreFile;
    RecordStore::OpenResult result = m_store.open(path, prepareTables);
    std::error_code error;
    // symlink_status also sees a link whose target is missing, which a check through the link
    // would not.
    if (result == RecordStore::OpenResult::Failed
        && std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        // These are statistics, not the player's progress: a store that
        // cannot be used is put aside and a new one started. A link under
        // the name (to itself, or to nowhere) is such a store: the link is
        // what moves aside.
        std::string aside = engine2d::FileIO::moveAside(path);
        engine2d::report("analytics: the statistics store %s cannot be opened (%s); it is moved aside to %s",
            path.c_str(), m_store.lastError().c_str(), aside.empty() ? "nowhere" : aside.c_str());
        result = m_store.open(path, prepareTables);
    }
    // Opening is tried again on every later context call, but the failure is reported once per
    // instance.
    if (result == RecordStore::OpenResult::Failed && !m_toldNoStore) {
        m_toldNoStore = true;
        engine2d::report("analytics: the statistics store %s cannot be made (%s); play goes on without it",
            path.c_str(), m_store.lastError().c_str());
    }
    // After the one retry, any result other than Opened gives false.
    return result == RecordStore::OpenResult::Opened;
}

RecordStore* CorvaneDataManager::context()
{
    if (!openStore()) {
        return nullptr;
    }
    // The transaction begun here stays open across calls until saveAllData commits it; a failed
    // begin makes the store unusable for this call only.
    if (!m_store.inTransaction() && !m_store.begin()) {
        return nullptr;
    }
    return &m_store;
}

void CorvaneDataManager::saveAllData()
{
    // The session end goes into the open transaction, so both are committed together.
    saveSessionEnd();
    if (m_store.isOpen() && m_store.inTransaction() && !m_store.commit()) {
        engine2d::report("analytics: the statistics could not be saved (%s)", m_store.lastError().c_str());
    }
}

void CorvaneDataManager::update(float /*dt*/)
{
    // In the background the end time stays at the moment the app left, set in
    // applicationDidEnterBackground.
    if (!m_inBackground) {
        m_sessionEndTime = CorvaneClock::now();
    }
}

void CorvaneDataManager::saveSessionEnd()
{
    // A zero id means no session row was made; a zero end time leaves nothing to write.
    if (m_currentSessionInfo == 0 || m_sessionEndTime == 0) {
        return;
    }
    if (RecordStore* store = context()) {
        store->prepare("UPDATE SessionInfo SET end_time = :end WHERE id = :id")
            .bind("end", static_cast<int64_t>(m_sessionEndTime))
            .bind("id", m_currentSessionInfo)
            .run();
    }
}

void CorvaneDataManager::saveDailyData()
{
    std::time_t now = CorvaneClock::now();
    std::time_t today = startOfDay(now);
    RecordStore* store = context();
    if (!store) {
        m_currentDay = today;
        m_currentDailyStatus = 0;
        return;
    }
    RecordStore::Statement find = store->prepare(
        "SELECT id, add_time FROM DailyStatus WHERE add_time >= :from AND add_time < :to LIMIT 1");
    // Today runs from local midnight to the next one. A row added in it is reused, so restarting
    // the app on the same day adds to one row.
    find.bind("from", static_cast<int64_t>(today)).bind("to", static_cast<int64_t>(startOfNextDay(today)));
    if (find.step()) {
        m_currentDailyStatus = find.integerAt("id");
        // m_currentDay comes from the row's own time, which lies in today's range and so gives
        // today.
        m_currentDay = startOfDay(static_cast<std::time_t>(find.integerAt("add_time")));
        return;
    }
    // On a query error nothing is inserted, and the current row and day stay as they were.
    if (!find.ok()) {
        engine2d::report("analytics: fetch request resulted in an error %s", m_store.lastError().c_str());
        return;
    }
    AnalyticsPlayerFacts player = g_playerFacts ? g_playerFacts() : AnalyticsPlayerFacts();
    RecordStore::Statement insert
        = store->prepare("INSERT INTO DailyStatus (add_time, level, title, experience, coins, "
                         "consumed_coins, earn_coins, data_post) "
                         "VALUES (:add_time, :level, :title, :experience, :coins, 0, 0, 0)");
    // The title is stored as text, titleIndex + kTitleCodeBase; consumed and earned coins start at
    // 0, and the row starts unsent.
    insert.bind("add_time", static_cast<int64_t>(now))
        .bind("level", static_cast<int64_t>(player.level))
        .bind("title", decimal(player.titleIndex + kTitleCodeBase))
        .bind("experience", static_cast<int64_t>(player.experience))
        .bind("coins", static_cast<int64_t>(player.coins));
    if (insert.run()) {
        m_currentDailyStatus = lastInsertId(m_store);
    }
    // Commits the new row at once.
    saveAllData();
    m_currentDay = today;
}

void CorvaneDataManager::sendData()
{
    RecordStore* store = context();
    if (!store) {
        return;
    }
    std::time_t today = startOfDay(CorvaneClock::now());
    std::vector<int64_t> sent;
    {
        RecordStore::Statement rows = store->prepare((std::string("SELECT ") + kDailyColumns
            + " FROM DailyStatus WHERE (add_time < :from OR add_time >= :to) AND data_post = 0 ORDER BY "
              "add_time")
                                                         .c_str());
        // Only unsent rows dated outside today, before or after it, are selected: today's row
        // keeps collecting and is reported once the day is over.
        rows.bind("from", static_cast<int64_t>(today))
            .bind("to", static_cast<int64_t>(startOfNextDay(today)));
        while (rows.step()) {
            sendDataByDailyStatus(rows);
            sent.push_back(rows.integerAt("id"));
        }
        if (!rows.ok()) {
            engine2d::report("analytics: fetch request resulted in an error %s", m_store.lastError().c_str());
        }
    }
    // The ids are marked after the select's statement has ended with its block, so the table is
    // not changed while it is being stepped.
    for (int64_t id : sent) {
        store->prepare("UPDATE DailyStatus SET data_post = 1 WHERE id = :id").bind("id", id).run();
    }
}

void CorvaneDataManager::sendDataByDailyStatus(RecordStore::Statement& row)
{
    std::string added = timeText(row, "add_time");
    // Each of the row's six values goes out as its own event, all carrying the row's add_time
    // under "102".
    logEvent("101", { { "1", decimal(row.integerAt("level")) }, { "102", added } });
    logEvent("20", { { "109", row.textAt("title") }, { "102", added } });
    logEvent("2", { { "103", decimal(row.integerAt("experience")) }, { "102", added } });
    logEvent("3", { { "104", decimal(row.integerAt("coins")) }, { "102", added } });
    logEvent("4", { { "105", decimal(row.integerAt("consumed_coins")) }, { "102", added } });
    logEvent("5", { { "106", decimal(row.integerAt("earn_coins")) }, { "102", added } });
}

void CorvaneDataManager::sendSessionData()
{
    // The running session's record gets its end before it is reported.
    saveSessionEnd();
    RecordStore* store = context();
    if (!store) {
        return;
    }
    std::vector<int64_t> sent;
    {
        // Unlike sendData there is no date filter: each unsent session row goes out, the running
        // one with it.
        RecordStore::Statement rows = store->prepare((std::string("SELECT ") + kSessionColumns
            + " FROM SessionInfo WHERE data_post = 0 ORDER BY start_time")
                                                         .c_str());
        while (rows.step()) {
            logEvent("21",
                { { "102", timeText(rows, "start_time") }, { "118", timeText(rows, "end_time") },
                    { "119", decimal(rows.integerAt("normal_time")) },
                    { "220", decimal(rows.integerAt("season_time")) },
                    { "221", decimal(rows.integerAt("normal_consumed")) },
                    { "222", decimal(rows.integerAt("season_consumed")) },
                    { "223", decimal(rows.integerAt("normal_earn_coins")) },
                    { "224", decimal(rows.integerAt("season_earn_coins")) } });
            sent.push_back(rows.integerAt("id"));
        }
        if (!rows.ok()) {
            engine2d::report("analytics: fetch request resulted in an error %s", m_store.lastError().c_str());
        }
    }
    for (int64_t id : sent) {
        store->prepare("UPDATE SessionInfo SET data_post = 1 WHERE id = :id").bind("id", id).run();
    }
}

void CorvaneDataManager::addSessionData()
{
    // Cleared first, so a failed insert leaves 0, which saveSessionEnd skips and addCoinsEarned's
    // update matches to no row.
    m_currentSessionInfo = 0;
    RecordStore* store = context();
    if (!store) {
        return;
    }
    RecordStore::Statement insert = store->prepare(
        "INSERT INTO SessionInfo (start_time, end_time, normal_time, season_time, normal_consumed, "
        "season_consumed, "
        "normal_earn_coins, season_earn_coins, data_post) VALUES (:start, :end, 0, 0, 0, 0, 0, 0, 0)");
    insert.bind("start", static_cast<int64_t>(m_sessionStartTime))
        .bind("end", static_cast<int64_t>(m_sessionEndTime));
    if (insert.run()) {
        m_currentSessionInfo = lastInsertId(m_store);
    }
    // Commits the new row; saveAllData also writes its end, still equal to its start.
    saveAllData();
}

void CorvaneDataManager::startSession()
{
    // Earlier sessions are reported, the running one closed at its last end time, before the new
    // session's start and end both become now.
    sendSessionData();
    m_sessionStartTime = m_sessionEndTime = CorvaneClock::now();
    addSessionData();
}

void CorvaneDataManager::startCorvaneSession()
{
    startSession();
    if (CUserAnalytic* writer = eventWriter()) {
        // The session id is the start time in decimal seconds.
        writer->SetSessionId(decimal(m_sessionStartTime).c_str());
    }
}

void CorvaneDataManager::restartCorvaneSessionIfNeeded()
{
    TMCorvane::sharedSDK()->sessionStart();
    // Only an absence longer than kSessionRestartSeconds since the app left starts a new session.
    // A shorter one resumes the old session, whose end time update moves on again once
    // m_inBackground is false.
    bool away = CorvaneClock::now() - m_closeAppTime > kSessionRestartSeconds;
    m_inBackground = false;
    if (away) {
        startCorvaneSession();
    }
}

void CorvaneDataManager::applicationDidEnterBackground()
{
    m_closeAppTime = CorvaneClock::now();
    m_sessionEndTime = CorvaneClock::now();
    m_inBackground = true;
    TMCorvane::sharedSDK()->sessionPause();
}

void CorvaneDataManager::initCorvane()
{
    std::string appId = storeId();
    std::string token;
    engine2d::UserDefaults::standardUserDefaults().stringForKey(kDeviceTokenKey, token);
    TMCorvane* front = TMCorvane::sharedSDK();
    // Setup comes before applicationStart and the session, which both use the front; the first
    // notice comes last.
    front->setupCorvaneSDK(appId.c_str(), g_appVersion.c_str(), token.c_str(), nullptr);
    front->applicationStart();
    startCorvaneSession();
    notifyCorvaneServerFirstRun();
}

void CorvaneDataManager::notifyCorvaneServerFirstRun()
{
    engine2d::UserDefaults& defaults = engine2d::UserDefaults::standardUserDefaults();
    if (defaults.boolForKey(kFirstRunKey)) {
        return;
    }
    // The flag is saved before the notice is sent, and the send's result is ignored, so the notice
    // is attempted once even when it fails.
    defaults.setBool(kFirstRunKey, true);
    defaults.synchronize();
    if (CCorvaneSDK* core = TMCorvane::sharedSDK()->corvaneSDK()) {
        core->SendFirstNotice();
    }
}

void CorvaneDataManager::addCoinsEarned(int coins)
{
    std::time_t today = startOfDay(CorvaneClock::now());
    // A new local day, or no current row, finds or makes the day's row before the coins are added.
    if (m_currentDailyStatus == 0 || m_currentDay != today) {
        saveDailyData();
    }
    RecordStore* store = context();
    if (!store) {
        return;
    }
    // Coins go to both today's row and the running session's row; the changes wait in the open
    // transaction for saveAllData.
    store->prepare("UPDATE DailyStatus SET earn_coins = earn_coins + :coins WHERE id = :id")
        .bind("coins", static_cast<int64_t>(coins))
        .bind("id", m_currentDailyStatus)
        .run();
    store->prepare("UPDATE SessionInfo SET normal_earn_coins = normal_earn_coins + :coins WHERE id = :id")
        .bind("coins", static_cast<int64_t>(coins))
        .bind("id", m_currentSessionInfo)
        .run();
}

void CorvaneDataManager::logEvent(const char* name, const std::map<std::string, std::string>& members)
{
    CUserAnalytic* writer = eventWriter();
    if (!writer) {
        return;
    }
    CDictionaryDataGather parameters;
    // std::map hands the members on sorted by key.
    for (const auto& [key, value] : members) {
        parameters.SetString(key.c_str(), value.c_str());
    }
    writer->LogEvent(name, parameters);
}

void CorvaneDataManager::logEventOnMainThread(
    const std::string& name, const std::map<std::string, std::string>& parameters)
{
    std::map<std::string, std::string> members = parameters;
    // emplace keeps a "102" the caller gave, so only parameters without one get the current time.
    members.emplace("102", decimal(CorvaneClock::now()));
    logEvent(name.c_str(), members);
}

void setAnalyticsGameFacts(const std::string& appVersion, std::function<AnalyticsPlayerFacts()> player)
{
    CorvaneDataManager::setGameFacts(appVersion, std::move(player));
}

void initAnalytics() { CorvaneDataManager::sharedManager()->initCorvane(); }

void sendAnalyticsData() { CorvaneDataManager::sharedManager()->sendData(); }

void restartAnalyticsSessionIfNeeded()
{
    CorvaneDataManager::sharedManager()->restartCorvaneSessionIfNeeded();
}

void analyticsDidEnterBackground() { CorvaneDataManager::sharedManager()->applicationDidEnterBackground(); }

void analyticsWillTerminate()
{
    // The front is told the session ends before the manager saves and goes; the SDK goes last.
    TMCorvane::sharedSDK()->sessionTerminate();
    CorvaneDataManager::purgeSharedManager();
    // The library's threads end here, a request under way aborted, so
    // leaving never waits on a server.
    TMCorvane::purgeSharedSDK();
}

void analyticsSetDeviceToken(const std::string& token) { TMCorvane::sharedSDK()->setDeviceToken(token); }

void addAnalyticsCoinsEarned(int coins) { CorvaneDataManager::sharedManager()->addCoinsEarned(coins); }

void saveAnalyticsData() { CorvaneDataManager::sharedManager()->saveAllData(); }

void logAnalyticsEvent(const std::string& name, const std::map<std::string, std::string>& parameters)
{
    CorvaneDataManager::sharedManager()->logEventOnMainThread(name, parameters);
}

void logAnalyticsEvent(const char* name, ...)
{
    std::vector<const char*> texts;
    va_list arguments;
    va_start(arguments, name);
    // The list ends at the first null argument, so callers must pass one last.
    while (const char* text = va_arg(arguments, const char*)) {
        texts.push_back(text);
    }
    va_end(arguments);
    std::map<std::string, std::string> parameters;
    for (size_t i = 0; i + 1 < texts.size(); i += 2) {
        // Arguments come as value then key: ("e", "5", "104", nullptr) gives {"104": "5"}. A text
        // without a partner is ignored, and a repeated key keeps its last value.
        parameters[texts[i + 1]] = texts[i];
    }
    // A null name becomes empty, which the event writer drops.
    logAnalyticsEvent(std::string(name ? name : ""), parameters);
}
