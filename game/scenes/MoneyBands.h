// The coarse bands in which analytics events report the player's coins.
#pragma once

// 0 below 0, then 1 up to 10, 2 up to 99, ... 10 from 500000.
int moneyBand(int coins);
// 0 below 200, 1 up to 499, 2 up to 999, 4 up to 1999 (no amount gives 3),
// then as moneyBand.
int highestMoneyBand(int coins);
