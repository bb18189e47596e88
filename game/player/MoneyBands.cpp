/*
 * Maps coin counts to the coarse bands that analytics reports, and builds the parameter map for an
 * event from the player's level, coins, highest coins and gems.
 */
#include "game/player/MoneyBands.h"

#include "game/player/PlayerActorBase.h"

int moneyBand(int coins)
{
    if (coins < 0) {
        return 0;
    }
    // Each bound is the top of a band. For 100, the scan passes 10 and 99 and stops at 499, giving
    // band 3. Above 499999 the loop ends with band 10.
    constexpr int kUpperBounds[] = { 10, 99, 499, 1999, 4999, 19999, 49999, 199999, 499999 };
    int band = 1;
    for (int bound : kUpperBounds) {
        if (coins <= bound) {
            return band;
        }
        ++band;
    }
    return band;
}

int highestMoneyBand(int coins)
{
    // Only amounts below 2000 get their own bands here; from 2000, moneyBand gives 5 to 10.
    if (coins < 200) {
        return 0;
    }
    if (coins < 500) {
        return 1;
    }
    if (coins < 1000) {
        return 2;
    }
    if (coins < 2000) {
        return 4;
    }
    return moneyBand(coins);
}

std::map<std::string, std::string> playerBandParameters(const PlayerActorBase& player)
{
    return { { "playerLevel", std::to_string(player.getLevel()) },
        { "playerCurMoney", std::to_string(moneyBand(player.money().intValue())) },
        { "hightestPlayerMoney", std::to_string(highestMoneyBand(player.getHighestMoney())) },
        { "playerGemNum", std::to_string(player.gems().intValue()) } };
}
