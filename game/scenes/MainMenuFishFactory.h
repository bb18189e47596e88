// Releases the demo fish of one wave of the main menu's track library: after
// the unit's start delay, one round per wave delay (every track at once, or
// one track per delay in turn for a single wave), for the wave's number of
// rounds. A finished factory is kept by the scene for the next unit.
#pragma once

#include "engine2d/cocoa/CCObject.h"

class MainMenuSceneBase;
class ScreenWaveUnitData;
class ShipPerWaveData;

class MainMenuFishFactory : public engine2d::CCObject {
public:
    MainMenuFishFactory() = default;
    ~MainMenuFishFactory() override;

    // The unit's wave and delay; the scene checked the unit's wave index.
    void start(ScreenWaveUnitData* unit);
    // One frame; true when the wave's rounds are done and the factory is
    // reset for reuse.
    bool advance(float dt);
    void reset();

    bool isActive() const { return m_active; }
    void setActive(bool active) { m_active = active; }
    void setScene(MainMenuSceneBase* scene) { m_scene = scene; }

private:
    void releaseTrack(unsigned int index);

    bool m_active = false;
    ScreenWaveUnitData* m_unit = nullptr; // retained
    ShipPerWaveData* m_wave = nullptr; // retained
    float m_releaseTimer = 0;
    int m_roundsDone = 0;
    unsigned int m_nextTrack = 0;
    MainMenuSceneBase* m_scene = nullptr; // the scene owns the factory
    float m_startDelay = 0;
    float m_age = 0;
};
