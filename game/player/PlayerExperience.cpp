// Experience, levels, titles, the jackpot counter and the leaderboards.
#include "game/player/PlayerActorBase.h"

#include "game/PlaySession.h"
#include "game/player/GameCenterManager.h"
#include "game/ports/HudPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingRanges.h"
#include "game/settings/SettingsAPI.h"

#include <algorithm>
#include <cmath>

namespace {

// The experience at which each level 1..50 starts.
const int kLevelStart[50] = {
    0,
    400,
    1400,
    3200,
    6000,
    10000,
    15400,
    22400,
    31200,
    42000,
    55000,
    70400,
    88400,
    109200,
    133000,
    180800,
    254100,
    354400,
    483200,
    642000,
    832300,
    1055600,
    1313400,
    1607200,
    1938500,
    2308800,
    2719600,
    3172400,
    3668700,
    4210000,
    4844300,
    5574600,
    6403900,
    7335200,
    8371500,
    9515800,
    10771100,
    12140400,
    13626700,
    15233000,
    16962300,
    18817600,
    20801900,
    22918200,
    25169500,
    27880800,
    31062100,
    34723400,
    38874700,
    43526000,
};
// This must equal the number of entries in kLevelStart.
constexpr int kLevelCount = 50;

struct Title {
    const char* image;
    int seconds;
};
const Title kTitles[11] = {
    { "ui_text_30.png", 0 },
    { "ui_text_31.png", 6000 },
    { "ui_text_32.png", 19500 },
    { "ui_text_33.png", 40500 },
    { "ui_text_34.png", 69000 },
    { "ui_text_35.png", 105000 },
    { "ui_text_36.png", 148500 },
    { "ui_text_37.png", 199500 },
    { "ui_text_38.png", 285000 },
    { "ui_text_39.png", 324000 },
    { "ui_text_40.png", 382320 },
};
constexpr int kTitleCount = 11;
// Title i belongs to achievement 34 + i, so the 11 titles use achievements 34 to 44.
constexpr int kFirstTitleAchievement = 34;

const char* const kJackpotKey = "JackPotExperienceCount";

} // namespace

// The score always counts toward m_gainSinceCheck. It counts toward the game score only when
// noGameScore is 0, and it adds laser charge and experience only when expAndCharge is exactly 1.
void PlayerActorBase::addCatchScore(int score, int noGameScore, int expAndCharge, int jackpot)
{
    if (noGameScore == 0) {
        m_gameScore += score;
    }
    m_gainSinceCheck += score;
    if (expAndCharge == 1) {
        setLaserCharge(CountLimits::added(m_laserCharge, score));
        addExperience(score);
    }
    if (jackpot == 1) {
        int counter = getIntegerSetting(kJackpotKey, 0);
        // A bubble shows when counter + 100 crosses a multiple of 10000. For example, counter 9850
        // and score 100 give floor(0.995) = 0 before and floor(1.005) = 1 after, so the bubble
        // shows 100. The sums are done in double and long so that they cannot overflow an int.
        long before = static_cast<long>(std::floor((counter + 100.0) / 10000.0));
        long after = static_cast<long>(std::floor((static_cast<double>(counter) + score + 100.0) / 10000.0));
        if (before != after) {
            HudPort::shared().showJackpotBubble(static_cast<int>(after * 100));
        }
        long stored = static_cast<long>(counter) + score;
        // The stored counter is kept between 0 and kJackpotExperienceMax.
        setIntegerSetting(kJackpotKey, static_cast<int>(std::clamp<long>(stored, 0, SettingRanges::kJackpotExperienceMax)));
    }
}

bool PlayerActorBase::isLevelUpReached() const
{
    // From level 50 up there is no further start in the table, so no level-up is reported.
    if (m_level > kLevelCount - 1) {
        return false;
    }
    // Before the record is loaded the level is 0: the first entry applies.
    int next = m_level < 0 ? 0 : m_level;
    // Level L begins at index L - 1, so index L is where level L + 1 begins. At level 1, 400
    // experience reaches it.
    return m_experience >= kLevelStart[next];
}

void PlayerActorBase::setLevel(int level)
{
    if (level == m_level) {
        return;
    }
    m_level = level;
    int base = static_cast<int>(GameSetting::sharedGameSetting()->getOnlineRefillInterval());
    // The interval shrinks by 3 for each whole four of level + 1. Level 3 gives base - 3, and
    // level 7 gives base - 6.
    m_refillInterval = base - 3 * ((level + 1) / 4);
}

void PlayerActorBase::updateLevelFromExp()
{
    int level = 0;
    // This counts the starts at or below the experience: 1400 gives level 3, and 0 gives level 1.
    // The interval is then set to the base without the per-level reduction of setLevel.
    while (level < kLevelCount && kLevelStart[level] <= m_experience) {
        ++level;
    }
    m_level = level;
    m_refillInterval = static_cast<int>(GameSetting::sharedGameSetting()->getOnlineRefillInterval());
}

int PlayerActorBase::getLevelStartExp() const
{
    // Level 0 (nothing loaded yet) reads as level 1.
    int index = m_level - 1;
    // Level 0 and below use the first start; levels past 50 use the last.
    if (index < 0) {
        index = 0;
    }
    if (index >= kLevelCount) {
        index = kLevelCount - 1;
    }
    return kLevelStart[index];
}

int PlayerActorBase::getNextLevelExp() const
{
    if (m_level >= kLevelCount) {
        return 0;
    }
    return kLevelStart[m_level < 0 ? 0 : m_level];
}

const char* PlayerActorBase::updateTitle()
{
    const char* image = nullptr;
    // Titles rise in time, so the loop stops at the first one not reached. It leaves the index and
    // image of the highest title reached.
    for (int i = 0; i < kTitleCount && m_totalGameTime >= static_cast<float>(kTitles[i].seconds); ++i) {
        m_titleIndex = i;
        image = kTitles[i].image;
    }
    if (m_tutorialPlayed) {
        // The current title's achievement and every lower one not yet flagged are set. Only the
        // current title plays the achievement effect; lower ones are set silently.
        for (int j = m_titleIndex; j >= 0; --j) {
            int number = kFirstTitleAchievement + j;
            if (flagAt(m_achievements, number) != 0) {
                continue;
            }
            if (j == m_titleIndex && m_playSession) {
                m_playSession->playGetAchievement(number);
            }
            replaceArrayNumber(m_achievements, number, 1);
        }
    }
    return image ? image : kTitles[0].image;
}

int PlayerActorBase::getTitleIndex() const
{
    int count = 0;
    // This counts the titles reached, one more than updateTitle's index: 6000 seconds gives 2.
    while (count < kTitleCount && static_cast<float>(kTitles[count].seconds) <= m_totalGameTime) {
        ++count;
    }
    return count;
}

int PlayerActorBase::getTitleByAchievements() const
{
    // The play time of the highest title whose achievement, and every one
    // below it, was reached: a converted save keeps exactly the titles it had.
    int reached = 0;
    // The count stops at the first unset flag, so a gap hides every title above it.
    while (reached < kTitleCount && flagAt(m_achievements, kFirstTitleAchievement + reached) == 1) {
        ++reached;
    }
    return reached == 0 ? 0 : kTitles[reached - 1].seconds;
}

void PlayerActorBase::reportLeaderboards() const
{
    if (!wrapper::GameCenterManager::isGameCenterAvailable()) {
        return;
    }
    wrapper::GameCenterManager* centre = wrapper::GameCenterManager::sharedManager();
    // The three leaderboards get the money, the total catch count and the experience.
    centre->reportScore(m_money.intValue(), "com.tessimo.velorin.Highscore_01");
    centre->reportScore(totalCatchCount(), "com.tessimo.velorin.Highscore_02");
    centre->reportScore(m_experience, "com.tessimo.velorin.Highscore_03");
}

void PlayerActorBase::reportToGameCenter() const
{
    if (!wrapper::GameCenterManager::isGameCenterAvailable()) {
        return;
    }
    reportLeaderboards();
    reportAchievements();
}
