/*
 * Runs the golden trout. A count of live trout is shared by every instance. A net that touches a
 * first-generation trout gives it a speed boost that decays one point a frame. A first-generation
 * trout that swims off screen uncaught comes back as the next generation. activate counts the fish
 * in and starts its glow. deactivate counts it out once and, for such an escape, asks the
 * special-fish manager to spawn the next generation at the edge it left.
 */
#include "game/fish/GoldenTroutActor.h"

#include <algorithm>

#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/support/VisibleRect.h"
#include "game/GameRandom.h"
#include "game/PlaySession.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/fish/DropItem.h"
#include "game/fish/DropItemRegisterLayer.h"
#include "game/fish/SpecialFishManage.h"

using namespace engine2d;

namespace {

int s_goldenTroutLiveCount = 0;

} // namespace

int GoldenTroutActor::getLiveCount() { return s_goldenTroutLiveCount; }

void GoldenTroutActor::resetLiveCount() { s_goldenTroutLiveCount = 0; }

void GoldenTroutActor::activate()
{
    m_dropPending = true;
    m_boost = 0;
    ++s_goldenTroutLiveCount;
    m_counted = true;
    // A fresh trout is of the first generation until told otherwise.
    m_generation = 1;
    BaseFishActorBase::activate();
    startGlowing();
}

void GoldenTroutActor::setGeneration(int generation)
{
    m_generation = generation;
    if (generation == 2 && m_glow) {
        m_glow->setColorOpacity(kRedGlow);
    }
}

void GoldenTroutActor::update(float dt)
{
    // The boost is added only around the base update, so the stored speed is unchanged afterwards;
    // e.g. speed 50 with boost 200 moves at 250 this frame.
    m_movement.speed += m_boost;
    BaseFishActor::update(dt);
    m_movement.speed -= m_boost;
    followGlow(kEntryPasses);
    if (m_boost > 0) {
        m_boost = std::max(0.0f, m_boost - 1);
    }
}

bool GoldenTroutActor::tryNetCatch(FishNetActorBase* net)
{
    if (m_generation > 1) {
        capture(net);
        return true;
    }
    // Each touch resets the boost to 200 rather than adding to it. The glow interval shrinks by
    // 0.02 a touch only while it is above 0.05.
    m_boost = kFleeBoost;
    if (m_glow && m_glow->getFrameInterval() > kGlowFloor) {
        m_glow->setFrameInterval(m_glow->getFrameInterval() - kGlowQuickening);
        m_glow->setColorOpacity(kRedGlow);
    }
    return false;
}

void GoldenTroutActor::onDeathAnimationEnd()
{
    m_dropPending = false;
    DropItem item(&DropItemRegisterLayer::dropEnergy, DropItemRegisterLayer::sharedDropItemRegisterLayer(), dropPoint());
    triggerDropItem(&item);
}

void GoldenTroutActor::deactivate()
{
    if (m_counted) {
        m_counted = false;
        s_goldenTroutLiveCount = std::max(0, s_goldenTroutLiveCount - 1);
    }
    // Only a trout that swam off the screen returns; one cleared with the
    // field as the scene goes does not.
    PlaySession* session = PlaySession::current();
    // onDeathAnimationEnd clears the drop flag, so a caught trout never returns; the session
    // checks keep the return from happening while the scene is not shown or is leaving.
    if (m_generation < 2 && m_dropPending && m_alive && isOffScreen() && session && session->isShown()
        && !session->isLeaving()) {
        m_dropPending = false;
        // Right edge if it left right of centre, else x 0; y is 384 to 433 on a pad and 180 to 189
        // otherwise.
        const float x = getPosition().x > VisibleRect::center().x ? VisibleRect::getVisibleRect().size.width : 0;
        const float y = isPad() ? 384.0f + static_cast<float>(GameRandom::next() % 50)
                                : 180.0f + static_cast<float>(GameRandom::next() % 10);
        const CCPoint back(x, y);
        BaseFishActorBase::deactivate();
        stopGlowing();
        SpecialFishManage::sharedSpecialFishManage()->spawnGoldenTrout(m_generation + 1, &back);
        return;
    }
    BaseFishActorBase::deactivate();
    stopGlowing();
}
