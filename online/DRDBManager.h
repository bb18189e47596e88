// The daily reward's records in the game's record store ("Corrin.sqlite"):
// whether a reward is due today, the days in a row with today's progress,
// and saving a day and a board's step. Every value is a bound parameter.
//
// canRewardToday fixes the current reward date; the other questions work on
// that date, so a board offered before midnight keeps its day.
#pragma once

#include "online/DRPrize.h"
#include "online/DRRecord.h"
#include "online/DRRecordDetail.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class DRDBManager {
public:
    // Days in a row, chests opened today, today's chest count (-1 when today
    // has no row yet).
    using DaysAndProgress = std::array<int, 3>;

    static bool canRewardToday();
    static DaysAndProgress getRewardDaysAndChestOpened();
    static int nextRewardID();
    static int nextRewardDetailID();
    static std::optional<DRRecord> getRewardByDate(std::int32_t date);
    static int getRewardIdByDate(std::int32_t date);
    static std::int32_t getCurrentRewardDate();
    static void saveDRRecord(int continues, std::int32_t date, int chestCount, int chestOpenedCount);
    static void saveDRRecordDetail(int item, int count, std::int32_t date);
    // The same rows written into the player store's change under way
    // without committing it, so that they are kept together with what the
    // next commit carries (an opened chest with its prize) or not at all.
    static void writeDRRecord(int continues, std::int32_t date, int chestCount, int chestOpenedCount);
    static void writeDRRecordDetail(int item, int count, std::int32_t date);

    // A gem or shell prize of an opening: the settings keep those, and no
    // write reaches both files at once, so the prize is first kept here, in
    // the opening's own commit, until the settings hold it. Ids only grow,
    // past every one the settings were last told of (settledPrizeId), so
    // an id is never given twice.
    struct PendingPrize {
        int id = 0;
        DRPrize prize;
    };
    // Writes a prize owed into the change under way; the commit that keeps
    // the opening keeps it.
    static void writePendingPrize(const DRPrize& prize, int settledPrizeId);
    // The prizes owed, by id.
    static std::vector<PendingPrize> pendingPrizes();
    // Forgets (and commits) the prizes owed up to an id, once the settings
    // hold them.
    static void removePendingPrizes(int upToId);

    // Every row, by date or id; for the board's history and tests.
    static std::vector<DRRecord> allRecords();
    static std::vector<DRRecordDetail> allDetails();
    // Forgets the current reward date (tests, a new process).
    static void resetCurrentRewardDate();
};

// The same questions for the board's code.
bool canRewardToday();
DRDBManager::DaysAndProgress getRewardDaysAndChestOpened();
void saveDRRecord(int continues, std::int32_t date, int chestCount, int chestOpenedCount);
void saveDRRecordDetail(int item, int count, std::int32_t date);
std::int32_t getCurrentRewardDate();
