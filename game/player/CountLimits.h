// What the game can hold of each count it keeps: the coins, the item stocks
// (gems, shells, laser shots and free shots), the laser charge and the
// experience, the play tallies. Counts read from a store, a recovered save
// or a server's reply are held to these bounds, and additions to a count
// stop at them.
//
// Nine digits leave more than 1,000,000,000 of room below the largest int:
// a held count plus any one amount the game adds at a time (a catch, a
// prize, a grant; each far below that) still fits an int, so no sum on a
// count can wrap round before the count is held again.
#pragma once

#include "game/settings/SettingRanges.h"

class CountLimits {
public:
    static constexpr int kMaxCount = SettingRanges::kMaxCount;

    // A count as read: below 0 counts as 0, past kMaxCount as kMaxCount.
    static int held(long long count);
    // count + more, held (more may be negative).
    static int added(long long count, long long more);

    CountLimits() = delete;
};
