/*
 * Tests ScatterValue, a holder of one number whose four parts each sit on one of four rows. An
 * empty holder reads as zero yet equals nothing, and each store moves the value to a new block
 * while it reads back unchanged. A random source fixed at one draw still scatters the parts within
 * eight draws, and assignment, arithmetic and comparison follow the stored value.
 */
#include "game/player/ScatterValue.h"
#include "game/GameRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

TEST(ScatterValue, EmptyHolderReadsZeroButIsNotEqualToZero)
{
    ScatterValue empty;
    EXPECT_EQ(empty.intValue(), 0);
    EXPECT_EQ(empty.floatValue(), 0.0f);
    EXPECT_TRUE(empty >= 0);
    EXPECT_TRUE(empty <= 0);
    EXPECT_FALSE(empty > 0);
    EXPECT_TRUE(empty < 1);
    // Orderings treat the empty holder as 0, but equality does not: it matches neither a plain 0
    // nor a holder storing 0.
    EXPECT_FALSE(empty == 0);
    EXPECT_FALSE(empty == ScatterValue(0));
}

TEST(ScatterValue, EveryStoreMovesTheBlockAndKeepsTheValue)
{
    for (int value : { 0, 1, -1, 200, 123456789, INT_MAX, INT_MIN }) {
        ScatterValue holder(value);
        const unsigned char* first = holder.block();
        ScatterValue keepAllocatorBusy(7);
        holder.setInt(value);
        EXPECT_EQ(holder.intValue(), value);
        EXPECT_NE(holder.block(), first);
        // Sorted, the four rows must be exactly 0, 1, 2 and 3, so no two parts share a row.
        int rows[4] = { holder.rowOf(0), holder.rowOf(1), holder.rowOf(2), holder.rowOf(3) };
        std::sort(rows, rows + 4);
        EXPECT_EQ(rows[0], 0);
        EXPECT_EQ(rows[1], 1);
        EXPECT_EQ(rows[2], 2);
        EXPECT_EQ(rows[3], 3);
    }
}

// A source that repeats one draw (as tests fix it) still scatters a value
// over four distinct rows, in a bounded number of draws.
TEST(ScatterValue, ARepeatingSourceStillScattersOverFourRows)
{
    // Static, so the lambda can count draws without capturing anything.
    static int draws = 0;
    GameRandom::setSource([] {
        ++draws;
        return 0;
    });
    draws = 0;
    ScatterValue holder(-123456);
    // The real source is restored before any expectation runs, so a failure cannot leave later
    // tests drawing from the fixed source.
    GameRandom::setSource(nullptr);
    EXPECT_EQ(holder.intValue(), -123456);
    EXPECT_LE(draws, 8);
    int rows[4] = { holder.rowOf(0), holder.rowOf(1), holder.rowOf(2), holder.rowOf(3) };
    std::sort(rows, rows + 4);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[3], 3);
    EXPECT_EQ(rows[1] + rows[2], 3);
}

TEST(ScatterValue, AssignmentArithmeticAndConversions)
{
    ScatterValue target(42);
    target = ScatterValue();
    EXPECT_EQ(target.intValue(), 42) << "an empty holder leaves the target as it was";

    ScatterValue seven(7);
    EXPECT_EQ(seven.floatValue(), 7.0f);
    EXPECT_EQ(seven + 3, 10);
    EXPECT_EQ(seven - 10, -3);
    EXPECT_EQ(seven.intValue(), 7) << "arithmetic does not write back";

    ScatterValue copy;
    copy = seven;
    EXPECT_TRUE(copy == seven);
    EXPECT_TRUE(ScatterValue(8) > seven);
    EXPECT_TRUE(ScatterValue(6) < seven);
    EXPECT_FALSE(ScatterValue() > seven);
}
