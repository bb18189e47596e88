// Formation phases: once the field is empty it loads one of the stage's
// track libraries ("track<stage><nn>.tracklib", drawn from 1 to 4, falling
// back to "track101.tracklib"), starts one FishFactory per unit of the
// library's first screen and, when the library's phase length has passed,
// ends the phase: the player's formation flag is cleared and every fish
// leaves play. The session ticks it every frame of a formation phase.
#pragma once

#include <string>

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCArray;
} // namespace engine2d

class QNScene;
class ScreenWaveUnitData;

class FishFactoryManager : public engine2d::CCObject {
public:
    static FishFactoryManager* sharedFishFactoryManager();
    // Also purges the group records of the formation waves.
    static void purgeSharedFishFactoryManager();
    // Called by a scene as it goes: neither the shared manager, if any, nor
    // its factories place fish in it any more.
    static void forgetScene(QNScene* scene);

    FishFactoryManager();
    ~FishFactoryManager() override;

    // The scene that single-mode fish go to; without one they go to the
    // current framework scene.
    virtual QNScene* getScene() { return m_scene; }
    virtual void setScene(QNScene* scene) { m_scene = scene; }

    // One frame: the phase logic, then the factories.
    void update(float dt) override;
    // Stops the running factories, then replaces the library by the
    // stage's library of the index (or the fallback).
    void loadTrackLibrary(int index);
    void startFactory(ScreenWaveUnitData* unit, engine2d::CCArray* waves);

    bool isPhaseRunning() const { return m_phaseRunning; }
    bool isPhaseEnded() const { return m_phaseEnded; }
    float getPhaseLength() const { return m_phaseLength; }
    bool isStopped() const { return m_stopped; }
    void setStopped(bool stopped) { m_stopped = stopped; }
    engine2d::CCArray* getWaves() const { return m_waves; }
    engine2d::CCArray* getScreens() const { return m_screens; }
    engine2d::CCArray* getRunningFactories() const { return m_running; }
    engine2d::CCArray* getIdleFactories() const { return m_idle; }

    static constexpr const char* kFallbackLibrary = "track101.tracklib";

    // Appends a track library's waves and screens to the arrays and sets
    // the pause between its screens; a library past the caps is refused
    // whole, with one line, and leaves both untouched. False when the file
    // has no waves or no screens; `empty` then says whether it read as
    // nothing at all (the reader reports an unreadable file itself).
    static bool readTrackLibrary(const std::string& name, engine2d::CCArray* waves, engine2d::CCArray* screens,
        float& delayBetweenScreens, bool* empty = nullptr);

private:
    void updatePhase(float dt);
    void updateFactories(float dt);
    void stopFactories();
    QNScene* spawnScene() const;

    engine2d::CCArray* m_idle;
    engine2d::CCArray* m_running;
    bool m_phaseRunning = false;
    bool m_phaseEnded = false;
    float m_phaseLength = 0.0f;
    float m_elapsed = 0.0f;
    engine2d::CCArray* m_waves;
    engine2d::CCArray* m_screens;
    int m_currentScreen = 0;
    bool m_stopped = false;
    QNScene* m_scene = nullptr; // not owned
};
