// The prizes of the daily chests: a kind and an amount, weighted entries of
// prizes, and the three prize lists of a chest table.
#pragma once

#include <array>
#include <vector>

struct DRPrize {
    enum Kind {
        kGems = 10,
        kTryAgain = 20,
        kGemFish = 30,
        kGoldenFish = 40,
        kStarfish = 50,
        // Free cannons of levels 7 down to 1 (60 to 120), then level 10.
        kFreeCannonLevel7 = 60,
        kFreeCannonLevel1 = 120,
        kFreeCannonLevel10 = 130,
        kCoins = 140,
        kEnhancedShells = 150,
        kFogShells = 160,
        // Written over an entry's last prize once it was given.
        kSpent = 900,
    };

    int rewardType = kCoins;
    int rewardNum = 0;

    bool operator==(const DRPrize&) const = default;

    // The cannon level of a free-cannon prize, 0 for any other kind.
    static int freeCannonLevel(int rewardType);
};

struct DRPrizeEntry {
    int randnum = 0;
    std::vector<DRPrize> prizes;

    bool operator==(const DRPrizeEntry&) const = default;
};

using DRPrizeList = std::vector<DRPrizeEntry>;

// randList1 (a board's first chest), randList2 (later chests and the
// reveal), randList3 (the reveal's jackpot).
struct DRChestTable {
    std::array<DRPrizeList, 3> lists;

    bool operator==(const DRChestTable&) const = default;
};

// Copper, silver, gold.
using DRChestTables = std::vector<DRChestTable>;
