// The coarse bands in which analytics reports a player's coins.
#pragma once

#include <map>
#include <string>

class PlayerActorBase;

// 0 for a negative amount, 1 for 0-10, 2 for 11-99, 3 for 100-499,
// 4 for 500-1999, 5 for 2000-4999, 6 for 5000-19999, 7 for 20000-49999,
// 8 for 50000-199999, 9 for 200000-499999, 10 from 500000.
int moneyBand(int coins);
// The band of the highest coins: 0 below 200, 1 for 200-499, 2 for 500-999,
// 4 for 1000-1999 (no amount gives 3), then 5 to 10 as moneyBand.
int highestMoneyBand(int coins);
// The player as analytics events report it: "playerLevel", "playerCurMoney"
// and "hightestPlayerMoney" (the two bands) and "playerGemNum".
std::map<std::string, std::string> playerBandParameters(const PlayerActorBase& player);
