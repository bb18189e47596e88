// The chest-fish reward table ("ChestFish.num"): per chest variant its hit
// points and the rewards the chest round draws from. The fish world reads
// the file and installs its reader; the game settings keep what it reads
// when they are made. Without a reader the table is empty.
#pragma once

#include "game/ports/Port.h"

#include <string>
#include <vector>

struct ChestReward {
    int random = 0;
    int num = 0;
    int getRandom = 0;
    std::string type;
};

struct ChestFishEntry {
    int maximum = 0;
    std::vector<ChestReward> rewards;
};

using ChestRewardTable = std::vector<ChestFishEntry>;

class ChestRewardReader : public Port<ChestRewardReader> {
public:
    virtual ChestRewardTable loadChestFishNum() { return {}; }
};
