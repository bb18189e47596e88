// The main menu: rippling water behind the start menu, which reacts to
// touches and to a timetable of drops, and demo fish swimming the curves of
// the track library "BeginGame.tracklib". The first main menu of a process
// opens under the launch image, which fades out; the end of that fade starts
// the application shell's main-menu session. Later main menus open at once.
//
// The ripple clock of the timetable belongs to the process: a new main menu
// may start in the middle of its cycle.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"
#include "framework/QNSceneWithSessionController.h"

namespace engine2d {
class CCArray;
class CCNode;
class CCSpriteBatchNode;
class SceneNode;
} // namespace engine2d

class ActorTrackData;
class ScreenWaveUnitData;
class ShipPerWaveData;

class MainMenuSceneBase : public QNSceneWithSessionController {
public:
    // On the main layer.
    static constexpr int kSplashCoverZ = 998;
    static constexpr int kSplashCoverTag = 19902;
    static constexpr int kSplashZ = 999;
    static constexpr int kStartMenuZ = 10;
    static constexpr int kStartMenuTag = 1;
    static constexpr int kFishBatchZ = 2;
    // The start menu's own menu, whose touches a panel turns off.
    static constexpr int kStartMenuMenuTag = 997;
    // On the engine scene, behind the main layer.
    static constexpr int kWaterZ = -1;
    static constexpr int kWaterTag = 6;
    static constexpr const char* kDemoLibrary = "BeginGame.tracklib";

    MainMenuSceneBase() = default;
    ~MainMenuSceneBase() override;

    void update(float dt) override;
    // True whenever the framework scene's init succeeded, and also when it
    // failed (then nothing is built).
    bool init(const std::string& sceneName) override;

    virtual bool isPanelOpen() const { return m_panelOpen; }
    // A change of the flag turns the start menu's own menu off while a
    // panel is open, on again after.
    virtual void setPanelOpen(bool open);
    // A touch drops into the water and folds the start menu's side menus.
    virtual void onTouchBegan(const engine2d::CCPoint& point);
    // A drag leaves a trail of drops.
    virtual void onTouchMoved(const engine2d::CCPoint& delta);

    void controlBegan(QNControl* control, const engine2d::CCPoint& point) override;
    void controlMoved(QNControl* control, const engine2d::CCPoint& movement) override;

    // Straight to the start menu's stage map.
    void showStageSelect();

    // The wave of the library at an index; null outside the library.
    ShipPerWaveData* waveAt(int index) const;
    // A demo fish for the track, on its way.
    void releaseFish(ActorTrackData* track);

    engine2d::SceneNode* getWater() const { return m_water; }
    engine2d::CCNode* getStartMenu() const { return m_startMenu; }
    engine2d::CCArray* getFish() const { return m_fish; }
    engine2d::CCArray* getRunningFactories() const { return m_runningFactories; }
    engine2d::CCArray* getIdleFactories() const { return m_idleFactories; }

    static bool splashShown();
    static float rippleClock();
    // As at the start of a process: no splash shown yet, the ripple clock at 0.
    static void resetProcessState();

private:
    void addSplash();
    void onSplashFaded();
    void addStartMenu();
    void addWaterBackground();
    void addDemoFish();
    void loadDemoTracks();
    void dropOnTimetable();
    void startFactory(ScreenWaveUnitData* unit);
    void updateFactories(float dt);
    void updateFish(float dt);

    bool m_panelOpen = false;
    engine2d::SceneNode* m_water = nullptr; // held by the engine scene
    engine2d::CCArray* m_fish = nullptr;
    engine2d::CCSpriteBatchNode* m_fishBatch = nullptr; // held by the main layer
    engine2d::CCArray* m_idleFactories = nullptr;
    engine2d::CCArray* m_runningFactories = nullptr;
    engine2d::CCArray* m_waves = nullptr;
    engine2d::CCArray* m_screens = nullptr;
    float m_waveTimer = 0;
    float m_waveInterval = 0;
    engine2d::CCNode* m_startMenu = nullptr; // retained
    engine2d::CCPoint m_touchPoint;
};
