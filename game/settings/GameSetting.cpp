/*
 * Gives the shared balance object its built-in values: bullet, fish and percentage tables from
 * literals and StageTables, the timing, coin and laser numbers, and the bundle's achievement and
 * chest-fish arrays. The constructor runs init, so the static instance is filled before its first
 * use.
 */
#include "game/settings/GameSetting.h"

#include <cstdlib>
#include <ctime>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCFileUtils.h"
#include "game/settings/StageTables.h"

GameSetting* GameSetting::sharedGameSetting()
{
    static GameSetting setting;
    return &setting;
}

GameSetting::GameSetting() { init(); }

void GameSetting::init()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    m_scaleFactor = 1.0f;

    bulletRange = { 350, 350, 450, 450, 550, 650, 700, 800, 800, 800, 800, 800 };
    // Eleven entries of 300 plus a twelfth of 200, matching the twelve entries of bulletRange.
    bulletSpeed = std::vector<int>(11, 300);
    bulletSpeed.push_back(200);
    fishBaseValue = StageTables::kFishBaseValue;
    levelPercentA = { 68, 82, 90, 102, 109, 118, 125 };
    // Copies, so B and C start equal to A but can be changed apart from it.
    levelPercentB = levelPercentA;
    levelPercentC = levelPercentA;
    kindPercent = StageTables::kKindPercent;
    kindPartPercent = StageTables::kKindPartPercent;
    fishScore = { 100, 60, 50, 40, 30, 20, 10, 7, 4, 2, 1, 100, 30 };
    levelKindPercent = StageTables::kLevelKindPercent;
    m_fishExpectation
        = { 3.75f, 3.75f, 3.33f, 3.33f, 3.33f, 2.734f, 2.343f, 2.4605f, 2.12f, 2.0f, 1.0f, 1.0f, 1.0f };

    m_coinCap = 200;
    m_roundTime = 300.0f;
    m_waveInterval = 6.0f;
    m_difficultySpendThreshold = 200;
    m_levelCounterThreshold = 200;
    m_reservedFactor = 1.0f;
    m_fireInterval = 0.38f;
    m_shopBusy = false;
    m_levelFactor = 1.0f;
    m_difficultyFactor = 1.0f;
    m_onlineRefillInterval = 60.0f;
    m_offlineRefillPeriod = 900.0f;
    m_refillCoins = 5;
    m_laserEnergyUnit = 1500;
    m_catchCounter = 0;

    loadBundleTables();
}

void GameSetting::loadBundleTables()
{
    for (engine2d::CCArray** held : { &achievementTable, &chestFishTable }) {
        // Releases any arrays held from an earlier load before replacing them; on the first call
        // from init both are still null.
        if (*held) {
            (*held)->release();
        }
    }
    achievementTable = engine2d::CCFileUtils::arrayWithContentsOfFile("Achievement.plist");
    chestFishTable = engine2d::CCFileUtils::arrayWithContentsOfFile("ChestFish.plist");
}
