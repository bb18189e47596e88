/*
 * Maps a coin count to a band number: each function tests its own lower bounds in turn, and counts
 * from 2000 up go to the shared ascending table in upperBand.
 */
#include "game/scenes/MoneyBands.h"

#include <array>
#include <utility>

namespace {

// The upper end of each band from band 5 on.
constexpr std::array<std::pair<int, int>, 5> kUpperBands
    = { { { 4999, 5 }, { 19999, 6 }, { 49999, 7 }, { 199999, 8 }, { 499999, 9 } } };

// The first bound not below the count wins; e.g. 25000 passes 4999 and 19999 and stops at 49999,
// band 7, while anything above 499999 gives 10.
int upperBand(int coins)
{
    for (const auto& [upTo, band] : kUpperBands) {
        if (coins <= upTo) {
            return band;
        }
    }
    return 10;
}

} // namespace

int moneyBand(int coins)
{
    if (coins < 0) {
        return 0;
    }
    if (coins <= 10) {
        return 1;
    }
    if (coins <= 99) {
        return 2;
    }
    if (coins <= 499) {
        return 3;
    }
    if (coins <= 1999) {
        return 4;
    }
    return upperBand(coins);
}

int highestMoneyBand(int coins)
{
    if (coins < 200) {
        return 0;
    }
    if (coins <= 499) {
        return 1;
    }
    if (coins <= 999) {
        return 2;
    }
    if (coins <= 1999) {
        return 4;
    }
    return upperBand(coins);
}
