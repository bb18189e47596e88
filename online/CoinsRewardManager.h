// Coins granted from outside play: a reward reply, the offer wall, the
// account screens, an install reward. A grant credits the main player, saves
// the player record, shows a one-button alert with the caller's title and
// message and plays the net sound. Nothing happens for an amount below 1.
#pragma once

#include <string>

class CoinsRewardManager {
public:
    static void rewardCoins(int amount, const std::string& title, const std::string& message);

    CoinsRewardManager() = delete;
};
