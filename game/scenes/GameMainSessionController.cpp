/*
 * Runs the normal round. Each started frame ticks the groups and the starfish, then takes one of
 * three branches: in the formation phase of the track-library mode the formation manager gets the
 * frame, while the round runs its clocks advance and waves spawn, and after it the leftover fish
 * speed up. A wave spawns one fish at once and five more through one-shot scheduler callbacks;
 * each removes its own schedule before spawning and spawns only while inPlay holds. When the round
 * is over and the field is empty the controller sets the formation flag, prepares the scene and
 * stops.
 */
#include "game/scenes/GameMainSessionController.h"

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/QNActor.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/fish/FishFactoryManager.h"
#include "game/fish/FishGroup.h"
#include "game/fish/StarfishBase.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameSceneBase.h"
#include "game/settings/GameSetting.h"

using namespace engine2d;

namespace {

// Right-edge spawns use this width as their x; left-edge spawns use 0.
float visibleWidth() { return VisibleRect::getVisibleRect().size.width; }

} // namespace

GameMainSessionController::~GameMainSessionController()
{
    // Wave callbacks still pending would otherwise be called on a destroyed object.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
}

bool GameMainSessionController::init()
{
    if (!BasicGameSessionController::init()) {
        return false;
    }
    GameSetting* settings = GameSetting::sharedGameSetting();
    m_roundOver = false;
    m_waveInterval = settings->getWaveInterval();
    // The comparison is >=, so the full clock spawns a wave in the first running frame even with a
    // dt of 0.
    m_waveClock = m_waveInterval;
    m_roundClock = 0;
    m_speedUpClock = 0;
    m_roundLength = settings->getRoundTime();
    return true;
}

bool GameMainSessionController::initWithDelegate(CCSesstionControllerDelegate* delegate, QNScene* owner)
{
    if (!BasicGameSessionController::initWithDelegate(delegate, owner)) {
        return false;
    }
    // The speed factor is set only here; until this runs the member's default of 0 would give the
    // fish a frame time of zero in updateGroups.
    m_starfishClock = 0;
    m_speedFactor = 1.0f;
    return true;
}

// Example: after the round ends the factor is 3, so a 0.016 s frame moves the fish by 0.048 s
// while the rest of the interplay gets 0.016 s.
void GameMainSessionController::updateGroups(float dt) { runInterplay(dt, dt * m_speedFactor); }

void GameMainSessionController::update(float dt)
{
    if (!isStarted()) {
        return;
    }
    tickGroups(dt);
    updateStarfish(dt);
    // Counted after the groups and starfish have ticked, so fish removed this frame are not
    // counted.
    const unsigned int fish = fishCount();
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // stop does not end this frame: the branches below and the starfish clock still run after it.
    if (m_roundOver && fish == 0) {
        player->setFormationPhase(true);
        if (GameSceneBase* scene = gameScene()) {
            scene->prepareFormationPhase();
        }
        stop();
    }
    // The formation phase is tested first; while it holds, the wave, round and speed-up clocks all
    // stand still.
    if (player->isFormationPhase() && player->isNewPathMode()) {
        // The formation manager clears the flag when its phase is over.
        FishFactoryManager::sharedFishFactoryManager()->update(dt);
    } else if (!m_roundOver) {
        m_waveClock += dt;
        m_roundClock += dt;
        const float left = m_roundLength - m_roundClock;
        // Example: 59.7 s left shows 59; 0.6 s or a negative value shows 0.
        player->setRoundTimeLeft(left < 1.0f ? 0 : static_cast<int>(left));
        // Cleared in every frame the round runs, so the flag set at the end of a round lasts only
        // until the next round's clocks run.
        player->setFormationPhase(false);
        // The round-end check comes before the wave check, so the frame that ends the round can
        // still spawn one more wave.
        if (m_roundClock >= m_roundLength) {
            m_roundOver = true;
            m_speedFactor = kRoundEndSpeed;
            if (GameSceneBase* scene = gameScene()) {
                scene->showRoundEndTip();
            }
        }
        // startWave sets the clock to 0, so the part of the interval that was overshot is dropped.
        if (m_waveClock >= m_waveInterval) {
            spawnWave();
        }
    } else {
        m_speedUpClock += dt;
        if (m_speedUpClock >= kSpeedStepSeconds) {
            // Subtracting keeps the remainder. Example: the factor goes from 3 to 4 after 2 s and
            // to 5 after 4 s, and keeps rising until the field is clear.
            m_speedUpClock -= kSpeedStepSeconds;
            m_speedFactor += 1.0f;
        }
    }
    // This clock runs in all three branches, including the formation phase and the end of the
    // round.
    m_starfishClock += dt;
    if (m_starfishClock >= kStarfishInterval) {
        if (GameSceneBase* scene = gameScene()) {
            scene->launchStarfishFan();
        }
        // Reset to 0 even when there is no scene, so a fan that could not be launched waits a full
        // interval; any overshoot is dropped.
        m_starfishClock = 0;
    }
}

void GameMainSessionController::updateStarfish(float dt)
{
    CCArray* starfish = objectsInGroup(ActorGroups::kStarfish);
    for (unsigned int i = 0; starfish && i < starfish->count(); ++i) {
        static_cast<QNActor*>(starfish->objectAtIndex(i))->update(dt);
    }
    // A plain shot that meets a starfish catches it; the laser and the
    // storm pass. A starfish already caught takes no more shots.
    starfish = objectsInGroup(ActorGroups::kStarfish);
    for (unsigned int i = 0; starfish && i < starfish->count(); ++i) {
        auto* star = dynamic_cast<StarfishBase*>(starfish->objectAtIndex(i));
        CCArray* bullets = objectsInGroup(ActorGroups::kHeroBullet);
        for (unsigned int j = 0; star && !star->isCaught() && bullets && j < bullets->count(); ++j) {
            auto* bullet = dynamic_cast<BaseActorBase*>(bullets->objectAtIndex(j));
            // The bullet must be alive and pass both the starfish's hit test and its own collision
            // test before it catches the starfish.
            if (bullet && bullet->isAlive() && star->hitTest(bullet) && bullet->isCollidingWith(star)) {
                star->catchStarfish();
                bullet->deactivate();
            }
        }
    }
}

float GameMainSessionController::spawnY(float padBase, int padSpread, float phoneBase, int phoneSpread)
{
    // On a pad the spread must be above 0, as it is the divisor; every caller passes 10 or 50. On
    // a phone a spread of 0 gives the base exactly.
    if (isPad()) {
        return padBase + static_cast<float>(GameRandom::next() % padSpread);
    }
    return phoneBase + (phoneSpread > 0 ? static_cast<float>(GameRandom::next() % phoneSpread) : 0.0f);
}

void GameMainSessionController::spawnWave()
{
    // Example: on a pad y is 384 to 433, on a phone 180 to 189, at the right edge.
    startWave(CCPoint(visibleWidth(), spawnY(384, 50, 180, 10)), 0.5f);
}

// The actor pools are reset before the first fish, then the five delayed spawns are scheduled at
// 0.2 s, 0.3 s, 0.4 s, 0.5 s and lastDelay.
void GameMainSessionController::startWave(const CCPoint& point, float lastDelay)
{
    m_waveClock = 0;
    resetActorPools();
    spawnFishAt(point);
    CCScheduler* timers = CCDirector::sharedDirector()->getScheduler();
    timers->scheduleSelector(
        schedule_selector(GameMainSessionController::spawnRightUpper), this, 0.2f, false);
    timers->scheduleSelector(
        schedule_selector(GameMainSessionController::spawnLeftMiddle), this, 0.3f, false);
    timers->scheduleSelector(schedule_selector(GameMainSessionController::spawnLeftUpper), this, 0.4f, false);
    timers->scheduleSelector(
        schedule_selector(GameMainSessionController::spawnRightLower), this, 0.5f, false);
    timers->scheduleSelector(
        schedule_selector(GameMainSessionController::spawnLeftLower), this, lastDelay, false);
}

bool GameMainSessionController::inPlay() const
{
    // A scene that is gone or leaving takes no more fish.
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    // The shared scene must be the one that owns this controller, so a spawn left over from a
    // scene that was replaced adds nothing.
    return isStarted() && scene && scene == getOwner() && !scene->isLeaving();
}

void GameMainSessionController::spawnRightUpper(float)
{
    // The schedule is removed before the inPlay check, so the callback runs only once even when it
    // spawns nothing.
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(GameMainSessionController::spawnRightUpper), this);
    if (inPlay()) {
        spawnFishAt(CCPoint(visibleWidth(), spawnY(444, 10, 140, 10)));
    }
}

void GameMainSessionController::spawnLeftMiddle(float)
{
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(GameMainSessionController::spawnLeftMiddle), this);
    if (inPlay()) {
        spawnFishAt(CCPoint(0, spawnY(384, 10, 180, 10)));
    }
}

void GameMainSessionController::spawnLeftUpper(float)
{
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(GameMainSessionController::spawnLeftUpper), this);
    if (inPlay()) {
        spawnFishAt(CCPoint(0, spawnY(444, 10, 140, 10)));
    }
}

void GameMainSessionController::spawnRightLower(float)
{
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(GameMainSessionController::spawnRightLower), this);
    if (inPlay()) {
        spawnFishAt(CCPoint(visibleWidth(), spawnY(320, 10, 160, 0)));
    }
}

void GameMainSessionController::spawnLeftLower(float)
{
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(GameMainSessionController::spawnLeftLower), this);
    if (inPlay()) {
        spawnFishAt(CCPoint(0, spawnY(320, 10, 160, 0)));
    }
}

void GameMainSessionController::spawnFishAt(const CCPoint& point)
{
    GameSceneBase* scene = gameScene();
    FishGroup* group = FishGroup::sharedFishGroup();
    group->setEntryPoint(point);
    // Without a game scene the fish of stage 1 are spawned.
    group->spawn(scene ? scene->getStage() : 1);
}
