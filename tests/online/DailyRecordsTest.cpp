/*
 * Tests the daily reward records kept by DRDBManager: local day stamps, what a player's stored
 * rows make of today's reward, saving a day twice, and each row's check value. Each test runs in
 * the fixture's fixed time zone and clock. The table test empties DRRecord, writes rows dated
 * relative to today, and moves the clock to 9:00 local. It then compares the manager's answers and
 * today's stored counts against the expected values. It also expects the report log to have lines
 * exactly when the last written row was edited through tamper.
 */
#include "online/DRDBManager.h"

#include "game/player/CorrinDBManager.h"
#include "tests/online/DailyRewardFixture.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using velorin_test::DailyRewardTest;
using Progress = DRDBManager::DaysAndProgress;

// Changes a row's check value as an editor outside the game would.
void tamper(std::int32_t date)
{
    // It writes through the same store the manager reads, so the next lookup of that date meets
    // the changed check value.
    RecordStore& store = CorrinDBManager::sharedManager()->store();
    ASSERT_TRUE(store.prepare("UPDATE DRRecord SET sign = '12345' WHERE date = :date")
                    .bind("date", static_cast<int64_t>(date))
                    .run());
}

TEST_F(DailyRewardTest, DayStampsAreLocalMidnights)
{
    EXPECT_EQ(DateUtil::getDateWithoutTime(localTime(2026, 6, 10, 23)), localTime(2026, 6, 10, 0));
    EXPECT_EQ(DateUtil::dateNumber(day(2026, 12, 31)), 20261231);
    // The spring change: 23 hours from midnight to midnight, still one day.
    EXPECT_EQ(day(2026, 3, 30) - day(2026, 3, 29), 82800);
    EXPECT_EQ(DateUtil::daysBetween(day(2026, 3, 29), day(2026, 3, 30)), 1);
    // The autumn change makes a 25-hour day of 90000 seconds, which daysBetween still counts as
    // one day.
    EXPECT_EQ(day(2026, 10, 26) - day(2026, 10, 25), 90000);
    EXPECT_EQ(DateUtil::daysBetween(day(2026, 10, 25), day(2026, 10, 26)), 1);
    EXPECT_EQ(DateUtil::daysBetween(day(2026, 12, 31), day(2027, 1, 2)), 2);
    // The count is signed: a second date before the first gives a negative number.
    EXPECT_EQ(DateUtil::daysBetween(day(2026, 6, 10), day(2026, 6, 8)), -2);
}

// Whether a reward is due and the days and progress, for the rows a player
// can have.
TEST_F(DailyRewardTest, RecordTable)
{
    struct Row {
        int dayOffset;
        int continues, chestCount, chestOpened;
        bool tampered = false;
    };
    struct Case {
        const char* what;
        int year, month, dayOfMonth; // today
        std::vector<Row> rows;
        bool due;
        // The expected days in a row, chests opened and chest count; the count stays -1 whenever
        // no row for today exists, as in the no-rows and yesterday cases.
        Progress progress;
        // The counts today's row holds afterwards, when it has one.
        std::optional<std::pair<int, int>> todayCounts;
    } cases[] = {
        { "no rows", 2026, 6, 10, {}, true, { 1, 0, -1 }, {} },
        { "yesterday", 2026, 6, 10, { { -1, 4, 1, 1 } }, true, { 5, 0, -1 }, {} },
        { "today, every chest opened", 2026, 6, 10, { { -1, 1, 1, 1 }, { 0, 2, 3, 3 } }, false, { 2, 3, 3 },
            std::pair { 3, 3 } },
        { "today, partly opened", 2026, 6, 10, { { 0, 2, 3, 2 } }, true, { 2, 2, 3 }, std::pair { 3, 2 } },
        { "two days ago", 2026, 6, 10, { { -2, 4, 1, 1 } }, true, { 1, 0, -1 }, {} },
        { "tomorrow, the clock set back", 2026, 6, 10, { { 1, 3, 2, 0 } }, false, { 1, 0, -1 }, {} },
        { "today, edited outside the game", 2026, 6, 10, { { 0, 2, 3, 1, true } }, false, { 2, 0, 0 },
            std::pair { 0, 0 } },
        { "yesterday, edited outside the game", 2026, 6, 10, { { -1, 4, 2, 2, true } }, true, { 5, 0, -1 }, {} },
        { "yesterday before the spring change", 2026, 3, 30, { { -1, 4, 1, 1 } }, true, { 5, 0, -1 }, {} },
        { "yesterday before the autumn change", 2026, 10, 26, { { -1, 6, 3, 3 } }, true, { 7, 0, -1 }, {} },
        { "the last day of the year", 2027, 1, 1, { { -1, 2, 1, 1 } }, true, { 3, 0, -1 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The current reward date is cleared so each case computes it again from the clock set
        // below.
        DRDBManager::resetCurrentRewardDate();
        // The store makes its tables on first use.
        DRDBManager::allRecords();
        // Each case starts with no rows, so earlier cases' rows cannot change its streak.
        CorrinDBManager::sharedManager()->store().execute("DELETE FROM DRRecord");
        for (const Row& row : c.rows) {
            // The day of month may fall outside the month because mktime rolls over: 2027-01-01
            // with offset -1 becomes day 0, which is 2026-12-31.
            const std::int32_t date = day(c.year, c.month, c.dayOfMonth + row.dayOffset);
            DRDBManager::saveDRRecord(row.continues, date, row.chestCount, row.chestOpened);
            if (row.tampered) {
                tamper(date);
            }
        }
        setNow(c.year, c.month, c.dayOfMonth, 9);
        // The log is made before the queries so that it catches any report they raise.
        velorin_test::ReportLog log;
        EXPECT_EQ(canRewardToday(), c.due);
        EXPECT_EQ(getCurrentRewardDate(), day(c.year, c.month, c.dayOfMonth));
        EXPECT_EQ(getRewardDaysAndChestOpened(), c.progress);
        std::optional<DRRecord> today = DRDBManager::getRewardByDate(getCurrentRewardDate());
        ASSERT_EQ(today.has_value(), c.todayCounts.has_value());
        if (today) {
            // The voided counts are written by the next save of the store.
            CorrinDBManager::sharedManager()->saveAllData();
            today = DRDBManager::getRewardByDate(getCurrentRewardDate());
            EXPECT_EQ(std::pair(today->chestCount, today->chestOpenedCount), *c.todayCounts);
        }
        // In every case an edited row is the last one written, so only that row decides whether a
        // report is expected.
        const bool tampered = !c.rows.empty() && c.rows.back().tampered;
        EXPECT_EQ(log.lines().empty(), !tampered) << log.text();
    }
}

TEST_F(DailyRewardTest, SavingADayTwiceKeepsOneRowAndDetailsNameTheirDay)
{
    const std::int32_t today = day(2026, 6, 10);
    const std::int32_t other = day(2026, 6, 1);
    DRDBManager::saveDRRecord(1, other, 1, 1);
    DRDBManager::saveDRRecord(3, today, 2, 0);
    DRDBManager::saveDRRecord(3, today, 2, 1);
    std::vector<DRRecord> rows = DRDBManager::allRecords();
    ASSERT_EQ(rows.size(), 2u);
    // Today's row keeps id 2 from its first save, while the second save changes only its opened
    // count, to 1.
    EXPECT_EQ(rows[1].id, 2);
    EXPECT_EQ(rows[1].chestOpenedCount, 1);
    DRRecord check = rows[1];
    EXPECT_TRUE(check.validateSign()) << "the new counts carry their own check value";
    // Two rows give ids 1 and 2, so the next id is 3.
    EXPECT_EQ(DRDBManager::nextRewardID(), 3);

    DRDBManager::saveDRRecordDetail(30, 9, today);
    DRDBManager::saveDRRecordDetail(20, 9, day(2026, 5, 1));
    std::vector<DRRecordDetail> details = DRDBManager::allDetails();
    ASSERT_EQ(details.size(), 2u);
    EXPECT_EQ(details[0].id, 1);
    // A detail saved for a day that has a record takes that record's id as its link.
    EXPECT_EQ(details[0].drRecordId, 2);
    EXPECT_EQ(details[0].item, 30);
    EXPECT_EQ(details[0].count, 9);
    EXPECT_EQ(details[1].id, 2);
    // 1 May has no record, so this detail's link is -1.
    EXPECT_EQ(details[1].drRecordId, -1);

    // A new process reads the same rows from the file.
    CorrinDBManager::purgeSharedManager();
    EXPECT_EQ(DRDBManager::allRecords().size(), 2u);
    // Two details were read back from the file, so the next detail id is 3.
    EXPECT_EQ(DRDBManager::nextRewardDetailID(), 3);
}

TEST_F(DailyRewardTest, ACheckValueIsAHashOfTheFourCounts)
{
    DRRecord record { 1, day(2026, 6, 10), 4, 2, 1, "" };
    record.generateSign();
    EXPECT_EQ(record.sign, std::to_string(record.checkValue()));
    struct Case {
        const char* what;
        std::string sign;
        bool valid;
    } cases[] = {
        { "its own", record.sign, true },
        { "another number", "1", false },
        { "not a number", "abc", false },
        { "trailing text", record.sign + "x", false },
        { "empty", "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case works on a copy because a failed check changes the record it checks.
        DRRecord copy = record;
        copy.sign = c.sign;
        EXPECT_EQ(copy.validateSign(), c.valid);
        // A failed check zeroes the chest count, here from 2 to 0, but leaves the days in a row at
        // 4.
        EXPECT_EQ(copy.chestCount, c.valid ? 2 : 0);
        EXPECT_EQ(copy.continues, 4);
    }
}

} // namespace
