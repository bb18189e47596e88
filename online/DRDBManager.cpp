/*
 * Keeps the daily reward's rows in three tables of the shared player store: one row per reward day
 * with its streak, chest counts and a sign, one row per board step, and the prizes owed until the
 * settings take them. Reads go through readableStore, which opens the store and creates any
 * missing tables on every call. Writes go through writableStore, into the manager's change under
 * way, and last only once saveAllData commits it. The save* methods and removePendingPrizes
 * commit; the write* methods leave the commit to the caller. getRewardDaysAndChestOpened measures
 * the streak against the date that canRewardToday stores, which stays 0 until canRewardToday runs.
 */
#include "online/DRDBManager.h"

#include "engine2d/platform/RecordStore.h"
#include "engine2d/platform/Report.h"
#include "game/player/CorrinDBManager.h"
#include "online/DateUtil.h"

#include <algorithm>
#include <climits>

namespace {

// The day canRewardToday last looked at, as DateUtil's date without time; 0 before the first call
// and after resetCurrentRewardDate.
std::int32_t g_currentRewardDate = 0;

// Streaks longer than any player could keep up are taken as this, so the
// day after never overflows.
constexpr int kMaxContinues = 1 << 20;

// Creates any of the three tables that is missing and stops at the first statement that fails,
// returning false so callers treat the store as unusable right now.
bool prepareTables(RecordStore& store)
{
    return store.execute("CREATE TABLE IF NOT EXISTS DRRecord (id INTEGER, date INTEGER, continues INTEGER, "
                         "chestCount INTEGER, chestOpenedCount INTEGER, sign TEXT)")
        && store.execute("CREATE TABLE IF NOT EXISTS DRRecordDetail (id INTEGER, drRecordId INTEGER, "
                         "count INTEGER, item INTEGER)")
        && store.execute("CREATE TABLE IF NOT EXISTS DRPendingPrize (id INTEGER, rewardType INTEGER, "
                         "rewardNum INTEGER)");
}

// The open store with the tables in place, for reading; null when it cannot
// be opened now (nothing found, then).
RecordStore* readableStore()
{
    CorrinDBManager* manager = CorrinDBManager::sharedManager();
    // Both the open and the table check must succeed; if either fails, every reader returns an
    // empty result rather than an error.
    if (!manager->openStore() || !prepareTables(manager->store())) {
        return nullptr;
    }
    return &manager->store();
}

// The store inside its change under way, for writing; null when it cannot
// be written now.
RecordStore* writableStore()
{
    // The manager's context can be null; then each writer reports the failure and drops its row,
    // and nothing is queued for later.
    RecordStore* store = CorrinDBManager::sharedManager()->managedObjectContext();
    return store && prepareTables(*store) ? store : nullptr;
}

int intAt(const RecordStore::Statement& row, const char* name)
{
    // Columns are read as 64-bit and clamped into int, so a stored 5,000,000,000 reads as INT_MAX
    // instead of wrapping around.
    return static_cast<int>(std::clamp<int64_t>(row.integerAt(name), INT_MIN, INT_MAX));
}

DRRecord recordAt(const RecordStore::Statement& row)
{
    DRRecord record;
    record.id = intAt(row, "id");
    record.date = intAt(row, "date");
    record.continues = intAt(row, "continues");
    record.chestCount = intAt(row, "chestCount");
    record.chestOpenedCount = intAt(row, "chestOpenedCount");
    record.sign = row.textAt("sign");
    return record;
}

// The rows a query finds, in its order.
std::vector<DRRecord> fetchRecords(const char* sql, std::int32_t date)
{
    std::vector<DRRecord> rows;
    RecordStore* store = readableStore();
    if (!store) {
        return rows;
    }
    RecordStore::Statement query = store->prepare(sql);
    // Only queries with a :date placeholder get the binding; the unfiltered queries pass 0, which
    // is then unused.
    if (std::string(sql).find(":date") != std::string::npos) {
        query.bind("date", static_cast<int64_t>(date));
    }
    while (query.step()) {
        rows.push_back(recordAt(query));
    }
    return rows;
}

// Checks the latest row; a row that fails loses its chest counts in the
// store's change under way, written by the next save of any part of the
// game.
DRRecord checkedRecord(DRRecord record)
{
    if (record.validateSign()) {
        return record;
    }
    engine2d::report("daily reward: the record of day %d was changed outside the game; its chests are void",
        static_cast<int>(record.date));
    // Without a writable store the row stays as it is in the store; the report above is made
    // either way.
    if (RecordStore* store = writableStore()) {
        store->prepare("UPDATE DRRecord SET chestCount = 0, chestOpenedCount = 0 WHERE id = :id")
            .bind("id", static_cast<int64_t>(record.id))
            .run();
    }
    return record;
}

int nextId(const char* sql)
{
    RecordStore* store = readableStore();
    if (!store) {
        return 1;
    }
    RecordStore::Statement query = store->prepare(sql);
    // MAX over an empty table yields one row holding NULL, so an empty table and a missing row
    // both start ids at 1.
    if (!query.step() || query.isNullAt("top")) {
        return 1;
    }
    // Clamping to INT_MAX - 1 keeps the +1 from overflowing: a top of 7 gives 8, and a negative
    // top gives 1.
    return static_cast<int>(std::clamp<int64_t>(query.integerAt("top"), 0, INT_MAX - 1)) + 1;
}

} // namespace

bool DRDBManager::canRewardToday()
{
    const std::int32_t today = DateUtil::getDateWithoutTime(DateUtil::now());
    g_currentRewardDate = today;
    // Rows from today onward, oldest first, so back() is the latest day; among rows with the same
    // date, the highest id comes last.
    std::vector<DRRecord> rows = fetchRecords("SELECT * FROM DRRecord WHERE date >= :date ORDER BY date, id", today);
    if (rows.empty()) {
        return true;
    }
    // A row after today (the clock set back) offers nothing before its day.
    DRRecord last = checkedRecord(rows.back());
    if (last.date != today) {
        return false;
    }
    // Example: 5 chests with 5 opened gives 0, so no reward; 5 chests with 3 opened gives true.
    return last.chestCount - last.chestOpenedCount > 0;
}

DRDBManager::DaysAndProgress DRDBManager::getRewardDaysAndChestOpened()
{
    // Every row is fetched, but only the latest decides the answer.
    std::vector<DRRecord> rows = fetchRecords("SELECT * FROM DRRecord ORDER BY date, id", 0);
    if (rows.empty()) {
        return { 1, 0, -1 };
    }
    DRRecord last = checkedRecord(rows.back());
    const std::int32_t today = g_currentRewardDate;
    // A stored streak below zero counts as 0 and a huge one as kMaxContinues, before any +1 is
    // added.
    const int continues = std::clamp(last.continues, 0, kMaxContinues);
    // Calendar days, so a daylight-saving change between the two midnights
    // keeps the streak.
    if (last.date != today && DateUtil::daysBetween(last.date, today) == 1) {
        // Yesterday's row extends the streak: continues 4 yields {5, 0, -1}, meaning no chests
        // opened yet and no row for today.
        return { continues + 1, 0, -1 };
    }
    if (last.date == today) {
        // Today's row already holds the day's streak and the board's progress.
        return { continues, last.chestOpenedCount, last.chestCount };
    }
    // A gap of two or more days, or a latest row dated after today, starts the streak again at day
    // 1.
    return { 1, 0, -1 };
}

int DRDBManager::nextRewardID() { return nextId("SELECT MAX(id) AS top FROM DRRecord"); }

int DRDBManager::nextRewardDetailID() { return nextId("SELECT MAX(id) AS top FROM DRRecordDetail"); }

std::optional<DRRecord> DRDBManager::getRewardByDate(std::int32_t date)
{
    // A date can have more than one row; the one with the highest id wins.
    std::vector<DRRecord> rows = fetchRecords("SELECT * FROM DRRecord WHERE date = :date ORDER BY id", date);
    if (rows.empty()) {
        return std::nullopt;
    }
    return rows.back();
}

int DRDBManager::getRewardIdByDate(std::int32_t date)
{
    std::optional<DRRecord> row = getRewardByDate(date);
    // Gives -1 when the day has no row; writeDRRecordDetail then files its detail under -1.
    return row ? row->id : -1;
}

std::int32_t DRDBManager::getCurrentRewardDate() { return g_currentRewardDate; }

void DRDBManager::saveDRRecord(int continues, std::int32_t date, int chestCount, int chestOpenedCount)
{
    // Writes into the change under way, then commits everything the manager has pending, not only
    // this row.
    writeDRRecord(continues, date, chestCount, chestOpenedCount);
    CorrinDBManager::sharedManager()->saveAllData();
}

void DRDBManager::saveDRRecordDetail(int item, int count, std::int32_t date)
{
    writeDRRecordDetail(item, count, date);
    CorrinDBManager::sharedManager()->saveAllData();
}

void DRDBManager::writeDRRecord(int continues, std::int32_t date, int chestCount, int chestOpenedCount)
{
    // An existing row for the day keeps its id and is updated; otherwise it gets an id one above
    // the highest stored.
    std::optional<DRRecord> existing = getRewardByDate(date);
    DRRecord record;
    record.id = existing ? existing->id : nextRewardID();
    record.date = date;
    record.continues = continues;
    record.chestCount = chestCount;
    record.chestOpenedCount = chestOpenedCount;
    // The sign is made after every field is set, so it matches what is written; checkedRecord
    // later tests it with validateSign.
    record.generateSign();
    RecordStore* store = writableStore();
    if (!store) {
        engine2d::report("daily reward: the record of day %d cannot be saved now", static_cast<int>(date));
        return;
    }
    // The update matches both id and date, so it touches only the row that getRewardByDate found.
    const char* sql = existing
        ? "UPDATE DRRecord SET continues = :continues, chestCount = :chestCount, "
          "chestOpenedCount = :chestOpenedCount, sign = :sign WHERE id = :id AND date = :date"
        : "INSERT INTO DRRecord (id, date, continues, chestCount, chestOpenedCount, sign) "
          "VALUES (:id, :date, :continues, :chestCount, :chestOpenedCount, :sign)";
    store->prepare(sql)
        .bind("id", static_cast<int64_t>(record.id))
        .bind("date", static_cast<int64_t>(record.date))
        .bind("continues", static_cast<int64_t>(record.continues))
        .bind("chestCount", static_cast<int64_t>(record.chestCount))
        .bind("chestOpenedCount", static_cast<int64_t>(record.chestOpenedCount))
        .bind("sign", record.sign)
        .run();
}

void DRDBManager::writeDRRecordDetail(int item, int count, std::int32_t date)
{
    const int recordId = getRewardIdByDate(date);
    // Both ids are read before the writable store is taken; the detail's id is one above the
    // table's highest.
    const int id = nextRewardDetailID();
    RecordStore* store = writableStore();
    if (!store) {
        engine2d::report("daily reward: the board's progress of day %d cannot be saved now", static_cast<int>(date));
        return;
    }
    store->prepare("INSERT INTO DRRecordDetail (id, drRecordId, count, item) VALUES (:id, :record, :count, :item)")
        .bind("id", static_cast<int64_t>(id))
        .bind("record", static_cast<int64_t>(recordId))
        .bind("count", static_cast<int64_t>(count))
        .bind("item", static_cast<int64_t>(item))
        .run();
}

void DRDBManager::writePendingPrize(const DRPrize& prize, int settledPrizeId)
{
    // The id is the larger of the table's next id and one past settledPrizeId, so ids the settings
    // already know are not reused after removal. Example: rows up to 10 removed, settled id 10 and
    // an empty table give 11, not 1.
    const int id = std::max(nextId("SELECT MAX(id) AS top FROM DRPendingPrize"),
        std::clamp(settledPrizeId, 0, INT_MAX - 1) + 1);
    RecordStore* store = writableStore();
    if (!store) {
        engine2d::report("daily reward: a prize of kind %d cannot be saved now", prize.rewardType);
        return;
    }
    store->prepare("INSERT INTO DRPendingPrize (id, rewardType, rewardNum) VALUES (:id, :type, :amount)")
        .bind("id", static_cast<int64_t>(id))
        .bind("type", static_cast<int64_t>(prize.rewardType))
        .bind("amount", static_cast<int64_t>(prize.rewardNum))
        .run();
}

std::vector<DRDBManager::PendingPrize> DRDBManager::pendingPrizes()
{
    std::vector<PendingPrize> rows;
    RecordStore* store = readableStore();
    if (!store) {
        return rows;
    }
    // Rows are ordered by id, so the last one read is the highest id to hand to
    // removePendingPrizes.
    RecordStore::Statement query = store->prepare("SELECT * FROM DRPendingPrize ORDER BY id");
    while (query.step()) {
        rows.push_back({ intAt(query, "id"), { intAt(query, "rewardType"), intAt(query, "rewardNum") } });
    }
    return rows;
}

void DRDBManager::removePendingPrizes(int upToId)
{
    RecordStore* store = writableStore();
    if (!store) {
        return;
    }
    // Deletes every owed prize with an id up to and including upToId, then commits at once.
    store->prepare("DELETE FROM DRPendingPrize WHERE id <= :id")
        .bind("id", static_cast<int64_t>(upToId))
        .run();
    CorrinDBManager::sharedManager()->saveAllData();
}

std::vector<DRRecord> DRDBManager::allRecords() { return fetchRecords("SELECT * FROM DRRecord ORDER BY date, id", 0); }

std::vector<DRRecordDetail> DRDBManager::allDetails()
{
    std::vector<DRRecordDetail> rows;
    RecordStore* store = readableStore();
    if (!store) {
        return rows;
    }
    RecordStore::Statement query = store->prepare("SELECT * FROM DRRecordDetail ORDER BY id");
    while (query.step()) {
        rows.push_back({ intAt(query, "id"), intAt(query, "drRecordId"), intAt(query, "count"), intAt(query, "item") });
    }
    return rows;
}

void DRDBManager::resetCurrentRewardDate() { g_currentRewardDate = 0; }

// These free functions forward to the static members with unchanged arguments and results.
bool canRewardToday() { return DRDBManager::canRewardToday(); }

DRDBManager::DaysAndProgress getRewardDaysAndChestOpened() { return DRDBManager::getRewardDaysAndChestOpened(); }

void saveDRRecord(int continues, std::int32_t date, int chestCount, int chestOpenedCount)
{
    DRDBManager::saveDRRecord(continues, date, chestCount, chestOpenedCount);
}

void saveDRRecordDetail(int item, int count, std::int32_t date) { DRDBManager::saveDRRecordDetail(item, count, date); }

std::int32_t getCurrentRewardDate() { return DRDBManager::getCurrentRewardDate(); }
