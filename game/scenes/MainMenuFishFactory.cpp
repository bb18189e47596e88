/*
 * Releases one wave of menu fish through its scene. start looks up the unit's wave; advance then
 * waits out the unit's delay, and after each wave delay it releases every track at once or one
 * track in turn, until loopCount rounds are done. reset clears all state, the scene included.
 */
#include "game/scenes/MainMenuFishFactory.h"

#include "engine2d/cocoa/CCArray.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/ScreenWaveData.h"
#include "game/fish/ShipPerWaveData.h"
#include "game/scenes/MainMenuSceneBase.h"

using namespace engine2d;

MainMenuFishFactory::~MainMenuFishFactory() { reset(); }

void MainMenuFishFactory::start(ScreenWaveUnitData* unit)
{
    setRetained(m_unit, unit);
    // Without a scene no wave is found, so the next advance ends at once.
    setRetained(m_wave, m_scene ? m_scene->waveAt(unit->fishWaveIdx) : nullptr);
    m_startDelay = unit->delay;
}

void MainMenuFishFactory::reset()
{
    m_active = false;
    setRetained(m_unit, static_cast<ScreenWaveUnitData*>(nullptr));
    setRetained(m_wave, static_cast<ShipPerWaveData*>(nullptr));
    m_releaseTimer = 0;
    m_roundsDone = 0;
    m_nextTrack = 0;
    m_scene = nullptr;
    m_startDelay = 0;
    m_age = 0;
}

bool MainMenuFishFactory::advance(float dt)
{
    if (!m_wave) {
        reset();
        return true;
    }
    m_age += dt;
    if (m_age < m_startDelay) {
        return false;
    }
    m_releaseTimer += dt;
    if (m_releaseTimer < m_wave->delay) {
        return false;
    }
    m_releaseTimer = 0;
    const unsigned int tracks = m_wave->shipArray->count();
    if (!m_wave->isSingle) {
        for (unsigned int i = 0; i < tracks; ++i) {
            releaseTrack(i);
        }
        ++m_roundsDone;
    } else {
        releaseTrack(m_nextTrack);
        ++m_nextTrack;
        // In single mode a round ends when the index wraps: with three tracks, a round takes three
        // releases.
        if (m_nextTrack >= tracks) {
            m_nextTrack = 0;
            ++m_roundsDone;
        }
    }
    if (m_roundsDone >= m_wave->loopCount) {
        reset();
        return true;
    }
    return false;
}

void MainMenuFishFactory::releaseTrack(unsigned int index)
{
    if (m_scene && index < m_wave->shipArray->count()) {
        m_scene->releaseFish(static_cast<ActorTrackData*>(m_wave->shipArray->objectAtIndex(index)));
    }
}
