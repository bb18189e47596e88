// The game's random numbers: a seed replays the same draws, whatever else
// seeds the C library's generator in between, and every draw is in range.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameRandom.h"

namespace {

std::vector<int> draws(int count)
{
    std::vector<int> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(GameRandom::next());
    }
    return out;
}

TEST(GameRandomTest, ASeedReplaysTheSameDrawsWhateverReseedsTheCLibrary)
{
    GameRandom::seed(1234);
    const std::vector<int> first = draws(50);
    GameRandom::seed(1234);
    // The game settings seed the C library with the time when they are made.
    std::srand(99);
    EXPECT_EQ(draws(50), first);
    GameRandom::seed(1235);
    EXPECT_NE(draws(50), first);
    for (int value : first) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, GameRandom::kMax);
    }
    GameRandom::seed(7);
    const double unit = GameRandom::unit();
    EXPECT_GE(unit, 0.0);
    EXPECT_LT(unit, 1.0);
}

} // namespace
