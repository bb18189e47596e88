// The 47 achievements: the one-second check, the stage unlock they carry and
// the report to the game centre.
#include "game/player/PlayerActorBase.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "game/PlaySession.h"
#include "game/player/GameCenterManager.h"
#include "game/ports/ShellPort.h"

#include <cstdio>

using namespace engine2d;

namespace {

// Only flags 0 to 45 are reported; flag 46 is never sent.
constexpr int kReportedAchievements = 46;
// The stage index unlocked by achievements 4 and 33.
constexpr int kSecondStage = 1;

} // namespace

void PlayerActorBase::startAchievementTimer()
{
    // Repeats every second until the target is unscheduled.
    CCDirector::sharedDirector()->getScheduler()->scheduleSelector(
        schedule_selector(PlayerActorBase::checkAchievements), this, 1.0f, false);
}

void PlayerActorBase::checkAchievements(float)
{
    // Nothing is checked before the flag arrays and the session exist and the tutorial has been
    // played.
    if (!m_achievements || !m_playSession || !m_tutorialPlayed) {
        return;
    }
    // Seconds turned into hours: 18000 s gives 5, which meets conditions 0 and 1.
    float hours = m_totalGameTime / 3600.0f;
    int money = m_money.intValue();
    int gameCatches = gameCatchTotal();
    // Set only right after the tutorial, and only when the bundle version string is "1.6".
    bool version16 = m_tutorialJustDone && ShellPort::shared().getBundleVersionString() == "1.6";
    // Pairs of flag index and condition. Indexes 23, 34 to 44, and 46 are not in the table, so
    // this check never sets them here.
    const std::pair<int, bool> conditions[] = {
        { 0, hours >= 1 },
        { 1, hours >= 5 },
        { 2, hours >= 20 },
        { 3, hours >= 100 },
        { 4, m_level >= 5 },
        { 5, m_level >= 15 },
        { 6, m_level >= 20 },
        { 7, m_level >= 50 },
        { 8, money >= 100000 },
        { 9, money >= 1000000 },
        { 10, money >= 50000000 },
        { 11, money >= 99999999 },
        { 12, m_titleIndex >= 1 },
        { 13, m_titleIndex >= 4 },
        { 14, m_titleIndex >= 9 },
        { 15, m_titleIndex >= 10 },
        { 16, m_totalConsume >= 50000 },
        { 17, m_totalConsume >= 500000 },
        { 18, m_totalConsume >= 50000000 },
        { 19, m_totalConsume >= 99999999 },
        { 20, m_gameCount >= 10 },
        { 21, m_gameCount >= 100 },
        { 22, m_gameCount >= 1000 },
        { 24, m_gameScore >= 100 },
        { 25, m_gameScore >= 1000 },
        { 26, m_gameScore >= 2000 },
        { 27, gameCatches >= 100 },
        { 28, gameCatches >= 400 },
        { 29, m_bonusCount >= 5 },
        { 30, m_bonusCount >= 10 },
        { 31, m_bonusCount >= 20 },
        { 32, m_specialCatch },
        { 33, m_level >= 5 },
        { 45, version16 },
    };
    // Tells the session, unlocks stage 1 for achievements 4 and 33 (both reached at level 5), then
    // sets the flag.
    auto reach = [this](int number) {
        m_playSession->playGetAchievement(number);
        if (number == 4 || number == 33) {
            replaceArrayNumber(m_stageUnlocks, kSecondStage, 1);
        }
        replaceArrayNumber(m_achievements, number, 1);
    };
    for (const auto& [number, holds] : conditions) {
        // A flag that is already set is skipped, so each achievement is reached only once.
        if (holds && flagAt(m_achievements, number) == 0) {
            reach(number);
        }
    }
    // Runs after the table, so it counts flags reached in this same tick. It needs flag 8 and at
    // least 43 of all 47 flags set.
    if (flagAt(m_achievements, 23) == 0 && flagAt(m_achievements, 8) == 1) {
        int reached = 0;
        for (int i = 0; i < kAchievementCount; ++i) {
            if (flagAt(m_achievements, i) == 1) {
                ++reached;
            }
        }
        if (reached >= 43) {
            reach(23);
        }
    }
}

void PlayerActorBase::reportAchievements() const
{
    if (!wrapper::GameCenterManager::isGameCenterAvailable()) {
        return;
    }
    wrapper::GameCenterManager* centre = wrapper::GameCenterManager::sharedManager();
    for (int i = 0; i < kReportedAchievements; ++i) {
        // A flag of 0 or any non-number text is skipped; reached achievements are reported as
        // complete.
        if (flagAt(m_achievements, i) <= 0) {
            continue;
        }
        char identifier[64];
        // The number is the index plus one in two digits: flag 0 gives "_01".
        std::snprintf(identifier, sizeof identifier, "com.tessimo.velorin.Achievement_%02d", i + 1);
        centre->reportAchievement(identifier, 100.0);
    }
}
