// Plays one wave of a formation: after its unit's start delay it spawns the
// wave's fish, one track per interval (single mode) or all tracks at once
// (a group), for the wave's number of passes, then reports itself finished.
// Factories are made and reused by the FishFactoryManager.
#pragma once

#include "engine2d/cocoa/CCObject.h"

class FishFactoryManager;
class QNScene;
class ScreenWaveUnitData;
class ShipPerWaveData;
class ActorTrackData;
class BaseFishActorBase;

class FishFactory : public engine2d::CCObject {
public:
    // The fish classes a track's "actorName" picks from.
    static constexpr int kClassCount = 17;
    // The class name of a formation class index, or null outside the table.
    static const char* className(int classIndex);
    // The shared game's current scene, or null.
    static QNScene* currentScene();
    // Takes a fish of the track's class from its pool, starts it on the
    // track and adds it to the scene; null (after one report line) when the
    // class is unknown or no fish can be had.
    static BaseFishActorBase* spawnTrackFish(ActorTrackData* track, QNScene* scene);

    virtual QNScene* getScene() { return m_scene; }
    virtual void setScene(QNScene* scene) { m_scene = scene; }

    void start(ScreenWaveUnitData* unit, ShipPerWaveData* wave);
    // One frame: 1 when the factory has finished its wave, else 0. (Not
    // named update: that name is the object's own per-frame hook.)
    int advance(float dt);
    // Back to idle: running off, unit, wave, clocks and counters cleared.
    void reset();

    bool isRunning() const { return m_running; }
    void setManager(FishFactoryManager* manager) { m_manager = manager; }

private:
    bool m_running = false;
    ScreenWaveUnitData* m_unit = nullptr; // not owned: the manager's library
    ShipPerWaveData* m_wave = nullptr; // not owned: the manager's library
    float m_spawnTimer = 0.0f;
    int m_passes = 0;
    int m_nextTrack = 0;
    FishFactoryManager* m_manager = nullptr;
    float m_startDelay = 0.0f;
    float m_elapsed = 0.0f;
    QNScene* m_scene = nullptr; // not owned
};
