/*
 * Runs the season from one per-frame update: the first frame picks the path by gain per spend,
 * later frames wait on the phase clock and an empty field, and each edge spawn restarts the clock.
 */
#include "game/scenes/FishSeasonSessionController.h"

#include "engine2d/support/VisibleRect.h"
#include "game/fish/FishGroup.h"
#include "game/player/PlayerActorBase.h"

using namespace engine2d;

bool FishSeasonSessionController::init()
{
    if (!BasicGameSessionController::init()) {
        return false;
    }
    m_phase = kBeforeFirstGroup;
    m_phaseClock = 0;
    m_waitForClear = false;
    return true;
}

void FishSeasonSessionController::update(float dt)
{
    if (!isStarted()) {
        return;
    }
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (player->isNewPathMode()) {
        stop();
        return;
    }
    m_phaseClock += dt;
    if (m_phase == kBeforeFirstGroup) {
        const int spent = player->getSpendCount();
        const int gained = player->getGainCount();
        // With nothing spent the centred group is chosen without dividing by zero; for example, 5
        // gained of 10 spent gives 0.5, below 0.6, so the centred group is chosen too.
        if (spent == 0 || static_cast<float>(gained) / static_cast<float>(spent) < kGoodPlayRatio) {
            // When the centred group call returns zero there is no wait for a clear field, so only
            // the 15 s wait can stop the controller.
            m_waitForClear = FishGroup::sharedFishGroup()->createRandomCentredGroup() != 0;
            m_phase = kLastGroupOut;
        } else {
            spawnSeasonWave(0);
            m_phase = kAfterFirstGroup;
        }
    }
    if (m_phase == kAfterFirstGroup) {
        if (m_phaseClock >= kSecondGroupDelay && fishCount() == 0) {
            spawnSeasonWave(1);
            m_phase = kLastGroupOut;
        }
    } else if (m_phase == kLastGroupOut) {
        const bool clear = fishCount() == 0;
        if (m_phaseClock >= kLastGroupWait && clear) {
            stop();
        } else if (m_waitForClear && clear) {
            m_waitForClear = false;
            stop();
        }
    }
    // Groups still tick in the frame that stops the controller.
    tickGroups(dt);
}

void FishSeasonSessionController::spawnSeasonWave(int side)
{
    const CCRect visible = VisibleRect::getVisibleRect();
    CCPoint point(side == 1 ? visible.getMinX() : visible.getMaxX(), VisibleRect::center().y);
    m_phaseClock = 0;
    FishGroup* group = FishGroup::sharedFishGroup();
    group->setEntryPoint(point);
    group->createPrizeGroup(side == 1);
}
