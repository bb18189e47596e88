/*
 * Loads and recomputes the balance data of GameSettingBase. loadTable reads each of the stage's
 * three CSV tables into a new array of dictionaries keyed by a fixed column list. The built-in
 * stage tables are put in place by stage number. The level factor follows a sine of the phase, and
 * the difficulty factor follows the player's return in percent. The chest reward table comes from
 * the installed reader at construction, and the destructor releases every held array.
 */
#include "game/settings/GameSettingBase.h"

#include <cmath>
#include <initializer_list>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "game/ports/OnlinePort.h"
#include "game/settings/CSVFile.h"
#include "game/settings/SceneSettingDataModel.h"
#include "game/settings/StageTables.h"

namespace {

using Columns = std::initializer_list<const char*>;

// Names the fields of a record by position: the first field is stored under attackId, the second
// under attackType, and so on.
const Columns kAttackColumns = {
    "attackId",
    "attackType",
    "costMoney",
    "cofficientA",
    "cofficientB",
    "energy",
    "judgeCountMax",
    "shootIntervalMin",
    "maxShootDistance",
    "alfaPathWidth",
    "alfaRadius",
    "betaCannonRadius",
    "betaCannonAngle",
    "betaPathWidth",
    "betaRadius",
    "flySpeed",
    "explodeSpeed",
    "StimulateUnit1",
    "StimulateUnit2",
    "StimulateUnit3",
    "StimulateUnit4",
    "StimulateUnit5",
    "StimulateUnit6",
    "StimulateUnit7",
    "StimulateUnit8",
    "StimulateUnit9",
    "StimulateUnit10",
    "StimulateUnit11",
    "StimulateUnit12",
    "StimulateUnit13",
    "StimulateUnit14",
    "StimulateUnit15",
};
const Columns kFishColumns = {
    "fishId",
    "fishName",
    "fishScore",
    "intrinsicValue",
    "weapon1Expect",
    "weapon2Expect",
    "weapon3Cluster",
    "weapon3Weight",
    "weapon4Cluster",
    "weapon4Weight",
    "weapon5Expect",
    "weapon6Cluster",
    "weapon6Weight",
    "weapon7Cluster",
    "weapon7Weight",
};
const Columns kIncentiveColumns = { "StimulateID", "NoFeedbackPro" };

// Replaces the held rows with those of the table file: one dictionary of
// texts per record, keyed by the column names in file order.
void loadTable(engine2d::CCArray*& rows, const std::string& fileName, Columns columns)
{
    if (rows) {
        rows->release();
    }
    // A fresh array on each call, so rows from an earlier load never mix with the new table.
    rows = new engine2d::CCArray();
    CSVFile file;
    file.open(engine2d::CCFileUtils::fullPathFromRelativePath(fileName.c_str()));
    while (file.nextRecord()) {
        auto* row = new engine2d::CCDictionary();
        int index = 0;
        for (const char* column : columns) {
            std::string value;
            file.getValue(index++, value);
            row->setObject(engine2d::CCString::create(value.c_str()), column);
        }
        rows->addObject(row);
        row->release();
    }
    // An empty table silently zeroes a stage's balance: say so.
    if (rows->count() == 0) {
        engine2d::report("table \"%s\" has no rows (missing, or its records are not separated by carriage "
                         "returns alone)",
            fileName.c_str());
    }
}

} // namespace

GameSettingBase::GameSettingBase()
    : chestRewardTable(ChestRewardReader::shared().loadChestFishNum())
{
}

GameSettingBase::~GameSettingBase()
{
    for (engine2d::CCArray* held :
        { achievementTable, chestFishTable, m_attackTableRows, m_fishTableRows, m_incentiveTableRows }) {
        // Only the five held arrays need releasing; the vectors and chestRewardTable free
        // themselves.
        if (held) {
            held->release();
        }
    }
}

void GameSettingBase::loadStageTables(int stage)
{
    const StageTables::Stage* tables = StageTables::forStage(stage);
    if (!tables) {
        return;
    }
    kindPercent = tables->kindPercent;
    fishBaseValue = tables->fishBaseValue;
    levelKindPercent = tables->levelKindPercent;
    kindPartPercent = tables->kindPartPercent;
    m_difficultySpendThreshold = tables->difficultySpendThreshold;
    m_levelCounterThreshold = tables->levelCounterThreshold;
}

void GameSettingBase::updateLevelFactor(int level, int mode)
{
    // Modes 1 and 3 use a step of 0.3 and the others 0.2. Level 0, mode 0: amplitude 0.2 and sine
    // 0 give (0.3 + 10) / 10 = 1.03. Level 1, mode 1: 0.6 × sin(-0.5) ≈ -0.288, so the factor is ≈
    // (10.3 - 0.288) / 10 ≈ 1.001.
    float x = mode == 1 || mode == 3 ? 0.3f : 0.2f;
    float amplitude = x + static_cast<float>(level) * x;
    float angle = -0.5f * static_cast<float>(level);
    // The float 0.3 widened to double is about 0.30000001, so the result differs in its last
    // digits from one using a plain 0.3.
    double factor = (amplitude * std::sin(static_cast<double>(angle)) + static_cast<double>(0.3f) + 10) / 10;
    m_levelFactor = static_cast<float>(factor);
}

namespace {

// The factor of a return of c percent. The order of the float operations is
// part of the result: the factors are compared with stored values.
float returnBandFactor(float c)
{
    float k;
    if (c < 80) {
        k = 1;
    } else if (c < 100) {
        return 1.0f;
    } else if (c < 125) {
        k = 2;
    } else if (c < 150) {
        k = 3;
    } else if (c < 175) {
        k = 5;
    } else if (c < 200) {
        k = 100;
    } else {
        return 0.5f;
    }
    // Returns from 80 to 100 percent give exactly 1, and 200 or more give 0.5. For c = 50, k = 1:
    // 2551 / 51 ≈ 50.02, divided by 100 and plus 1 gives 1.5002, so the factor is ≈ 1.167. For c =
    // 120, k = 2: 28921 / 121 ≈ 239.02, so the factor is ≈ 0.795.
    float t = k * c * c;
    t = t + c;
    t = t + 1;
    t = t / (c + 1);
    t = t / 100;
    t = t + 1;
    t = 1 / t;
    return t + 0.5f;
}

} // namespace

void GameSettingBase::updateDifficultyFactor(int mode, int spend, int gain)
{
    // Nothing was spent: there is no return to judge, and the factor stays.
    if (spend <= 0) {
        return;
    }
    // With spend 200 and gain 150, c = 75; in mode 2 this gives (√75 − 9) / −20 + 1 ≈ 1.017, and c
    // = 81 gives exactly 1.
    const float c = 100 * static_cast<float>(gain) / static_cast<float>(spend);
    m_difficultyFactor = mode == 2 ? (std::sqrt(c) + -9.0f) / -20.0f + 1 : returnBandFactor(c);
}

void GameSettingBase::loadAttackTable()
{
    // The file name is looked up on each call, so a reload after the stage record changes reads
    // the new file.
    loadTable(m_attackTableRows, SceneSettingDataModel::sharedSceneSettingDataModel()->getAttackTable(),
        kAttackColumns);
}

void GameSettingBase::loadFishTable()
{
    loadTable(
        m_fishTableRows, SceneSettingDataModel::sharedSceneSettingDataModel()->getFishTable(), kFishColumns);
}

void GameSettingBase::loadIncentiveTable()
{
    loadTable(m_incentiveTableRows, SceneSettingDataModel::sharedSceneSettingDataModel()->getIncentiveTable(),
        kIncentiveColumns);
}

// Only starts the request; nothing here applies the reply to these settings.
void GameSettingBase::requestRemoteConfig() { OnlinePort::shared().requestGameConfig(); }
