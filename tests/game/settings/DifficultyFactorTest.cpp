/*
 * Checks GameSetting::updateDifficultyFactor against expected factors for a spend of 200, at gains
 * beside each band edge, in mode 2 and in modes 1 and 3, which share one curve. It also checks
 * that a spend of 0 leaves the factor as it was.
 */
#include "game/settings/GameSetting.h"
#include "tests/game/player/PlayerFixture.h"

#include <gtest/gtest.h>

namespace {

using DifficultyFactorTest = velorin_test::PlayerTest;

// Expected factor for one gain, once for modes 1 and 3 and once for mode 2.
struct Evaluation {
    int gain;
    float ordinary; // any mode but 2
    float modeTwo;
};

// Returns of c = gain / 2 percent on a spend of 200, at and beside every
// band edge.
const Evaluation kEvaluations[] = {
    { 0, 1.4901f, 1.4500f },
    { 100, 1.1666f, 1.0964f },
    { 158, 1.0586f, 1.0056f },
    { 160, 1.0f, 1.0028f },
    { 198, 1.0f, 0.9525f },
    { 200, 0.8344f, 0.9500f },
    { 248, 0.7882f, 0.8932f },
    { 250, 0.7114f, 0.8910f },
    { 298, 0.6835f, 0.8397f },
    { 300, 0.6182f, 0.8376f },
    { 348, 0.6035f, 0.7905f },
    { 350, 0.5057f, 0.7886f },
    { 398, 0.5050f, 0.7447f },
    { 400, 0.5f, 0.7429f },
    { 600, 0.5f, 0.5840f },
};

TEST_F(DifficultyFactorTest, BandsOfTheReturnAndTheModeTwoCurve)
{
    GameSetting setting;
    for (const Evaluation& e : kEvaluations) {
        for (int mode : { 1, 2, 3 }) {
            setting.updateDifficultyFactor(mode, 200, e.gain);
            EXPECT_NEAR(setting.getDifficultyFactor(), mode == 2 ? e.modeTwo : e.ordinary, 5e-5)
                << "gain " << e.gain << " mode " << mode;
        }
    }
}

TEST_F(DifficultyFactorTest, NothingSpentKeepsTheFactor)
{
    GameSetting setting;
    setting.updateDifficultyFactor(1, 200, 300);
    setting.updateDifficultyFactor(2, 0, 50);
    // The zero spend in mode 2 is ignored, so the factor stays at the 0.6182 set by gain 300 in
    // mode 1, the same value as that table row.
    EXPECT_NEAR(setting.getDifficultyFactor(), 0.6182f, 5e-5);
}

} // namespace
