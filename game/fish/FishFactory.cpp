/*
 * Spawns formation fish from track data and plays one wave of a formation. A track's actorName
 * indexes the class table to pick which pool a fish is taken from, and spawnTrackFish starts that
 * fish on its track. start arms a factory with its unit and wave, and advance is then called once
 * per frame. advance waits out the unit's delay, spawns on every wave interval and counts passes
 * up to the wave's loopCount. It then calls reset and returns 1, so the manager can put the
 * factory back for reuse.
 */
#include "game/fish/FishFactory.h"

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/platform/Report.h"
#include "framework/QNGameController.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "game/fish/ActorTrackData.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/FishGroupInfoData.h"
#include "game/fish/ScreenWaveData.h"
#include "game/fish/ShipPerWaveData.h"

using namespace engine2d;

namespace {

const char* const kClasses[FishFactory::kClassCount]
    = { "SmallFishActor", "CroakerActor", "AngleFishActor", "PufferActor", "AmphiprionActor", "BreamActor",
          "PorgyActor", "GrouperFishActor", "ChelonianActor", "LanternActor", "RayActor", "SharkActor",
          "MarlinsFishActor", "GSharkActor", "GMarlinsFishActor", "GoldenTroutActor", "JadePerchActor" };

} // namespace

QNScene* FishFactory::currentScene()
{
    QNGameController* game = QNGameController::sharedGame();
    return game ? game->getScene() : nullptr;
}

const char* FishFactory::className(int classIndex)
{
    // Any index outside 0 to kClassCount - 1, negative ones included, gives null; spawnTrackFish
    // treats null as an unknown class.
    return classIndex >= 0 && classIndex < kClassCount ? kClasses[classIndex] : nullptr;
}

BaseFishActorBase* FishFactory::spawnTrackFish(ActorTrackData* track, QNScene* scene)
{
    const char* name = className(track->actorName);
    if (!name) {
        report("formation track names fish class %d, which does not exist; the track is skipped",
            track->actorName);
        return nullptr;
    }
    auto* fish = dynamic_cast<BaseFishActorBase*>(takeActorFromPool(name));
    if (!fish) {
        report("no %s can be taken for a formation; the track is skipped", name);
        return nullptr;
    }
    fish->setTrackData(track);
    fish->startMoving();
    fish->activate();
    fish->applyTrackData();
    // Without a scene the fish is still taken and started, but it is not added to any scene.
    if (scene) {
        scene->addObject(fish);
    }
    return fish;
}

void FishFactory::start(ScreenWaveUnitData* unit, ShipPerWaveData* wave)
{
    m_running = true;
    m_unit = unit;
    m_wave = wave;
    // m_startDelay is set only here, so a factory reused after reset always gets the delay of its
    // new unit.
    m_startDelay = unit ? unit->delay : 0.0f;
    m_elapsed = 0.0f;
    m_spawnTimer = 0.0f;
    m_passes = 0;
    m_nextTrack = 0;
}

void FishFactory::reset()
{
    m_running = false;
    m_unit = nullptr;
    m_wave = nullptr;
    m_elapsed = 0.0f;
    m_spawnTimer = 0.0f;
    m_passes = 0;
    m_nextTrack = 0;
}

int FishFactory::advance(float dt)
{
    // A factory that was never started, or was reset, finishes at once and stays idle.
    if (!m_wave) {
        reset();
        return 1;
    }
    m_elapsed += dt;
    // The start delay is measured on m_elapsed, which keeps growing afterwards. The interval clock
    // m_spawnTimer only starts counting once the delay has passed.
    if (m_elapsed < m_startDelay) {
        return 0;
    }
    m_spawnTimer += dt;
    if (m_spawnTimer < m_wave->delay) {
        return 0;
    }
    m_spawnTimer = 0.0f;
    CCArray* tracks = m_wave->shipArray;
    const int count = static_cast<int>(tracks->count());
    // Single mode spawns one track per interval. For example, with 3 tracks, a delay of 0.5 and a
    // loopCount of 2, a pass ends after 3 intervals and the wave ends after 6 intervals.
    if (m_wave->isSingle) {
        // The track index advances even when the field refuses the fish, so a refused track is
        // skipped for this pass rather than retried.
        if (m_nextTrack < count && BaseFishActorBase::admitToPlay(m_scene, 1) == 1) {
            spawnTrackFish(static_cast<ActorTrackData*>(tracks->objectAtIndex(m_nextTrack)), m_scene);
        }
        if (++m_nextTrack < count) {
            return 0;
        }
        m_nextTrack = 0;
    } else {
        QNScene* scene = currentScene();
        // Group mode spawns the first `admitted` tracks together, and it spawns into the current
        // framework scene rather than m_scene.
        const int admitted = static_cast<int>(BaseFishActorBase::admitToPlay(scene, count));
        FishGroupInfoData* group = nullptr;
        // Only a group of two or more fish gets a shared group record. It is keyed by the first
        // track's class index.
        if (admitted >= 2) {
            group = FishGroupInfoDataManager::sharedManager()->createGroupInfo(
                static_cast<ActorTrackData*>(tracks->objectAtIndex(0))->actorName, admitted);
        }
        for (int i = 0; i < admitted; ++i) {
            BaseFishActorBase* fish
                = spawnTrackFish(static_cast<ActorTrackData*>(tracks->objectAtIndex(i)), scene);
            if (fish && group) {
                fish->setFormationInfo(group);
                group->addMember(fish);
            }
        }
    }
    // One pass is one full run of the tracks in single mode, or one burst in group mode.
    if (++m_passes < m_wave->loopCount) {
        return 0;
    }
    reset();
    return 1;
}
