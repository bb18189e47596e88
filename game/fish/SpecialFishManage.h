// The daily schedule of the special fish: on stage 3 the golden trout, on
// stage 2 none, on every other stage the gem fish. A countdown, shown on a
// small clock in the corner, runs while the game scene plays unpaused; when
// it ends and the round has time left, a group of the stage's special fish
// swims in, and the next countdown starts once the last of them has gone.
// The countdowns lengthen with the appearances of the day (120 s for the
// first, 1800 s from the sixth on). The remaining time, the day's count and
// the day live in the settings store, so the schedule carries over between
// stages and runs of the game.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCDictionary;
class CCLayer;
} // namespace engine2d

class BaseFishActorBase;
class HelpClockSprite;

class SpecialFishManage : public engine2d::CCObject {
public:
    enum State { kCounting = 0, kDue = 1, kWaiting = 2 };
    enum Kind { kGemFish = 0, kGoldenTrout = 1 };
    // Countdown lengths by the day's appearance count 0 to 5.
    static constexpr int kIntervals[6] = { 120, 180, 300, 420, 600, 1800 };
    static constexpr int kLastCount = 5;
    // A due group waits while the round has fewer seconds left.
    static constexpr int kMinimumRoundTime = 11;
    // The clock pulses in the countdown's last seconds.
    static constexpr int kPulseFrom = 5;
    // Where the scene puts the layer in its HUD, and the clock and hints in
    // the layer.
    static constexpr int kLayerZ = 3;
    static constexpr int kClockZ = 200;

    // Made on first use.
    static SpecialFishManage* sharedSpecialFishManage();
    // Stops and forgets the shared manager; the next use makes a new one.
    static void purgeSharedSpecialFishManage();

    // A game scene starts its special fish: the layer goes into its HUD,
    // both kinds' live counts start at 0, and unless the stage has none the
    // counters are loaded and the tick runs every second.
    void startForScene();
    // The scene goes: the remaining time is saved, the schedule stops and
    // the clock and its layer go with the scene.
    void stop();
    void saveRemainingTime();
    // Back from the background on a later day with a countdown longer than
    // a first one: the next tick starts the new day's countdown.
    void refreshOnResume();
    // A group of gem fish at the start point, or from a random side; the
    // first fish, or null when none could be made.
    BaseFishActorBase* spawnJadePerch(const engine2d::CCPoint* start = nullptr);
    // A group of golden trout of the generation; the first fish, or null.
    BaseFishActorBase* spawnGoldenTrout(int generation, const engine2d::CCPoint* start = nullptr);

    // Every second: the countdown, the due group, the next countdown.
    void tick(float dt);
    void activate();
    void loadCounters();
    void showAppearanceHint();
    void spawnSpecialFish();

    virtual int getRemainingTime() { return m_remainingTime; }
    virtual int getAppearanceCount() { return m_appearanceCount; }
    virtual int getDayStamp() { return m_dayStamp; }
    virtual int getState() { return m_state; }
    virtual int getKind() { return m_kind; }
    virtual engine2d::CCLayer* getLayer() { return m_layer; }
    virtual void setLayer(engine2d::CCLayer* layer);

    HelpClockSprite* getClock() const { return m_clock; }
    engine2d::CCPoint getClockPosition() const { return m_clockPosition; }
    bool isPulsing() const { return m_pulsing; }

private:
    SpecialFishManage();
    ~SpecialFishManage() override;

    // The kind's settings keys.
    const char* countKey() const;
    const char* dayKey() const;
    const char* remainingKey() const;
    // The layer and the clock, when the scene has none yet.
    void buildClock();
    BaseFishActorBase* spawnGroup(engine2d::CCDictionary* tracks, const char* className, int generation,
        const engine2d::CCPoint* start);
    // Whether a game scene is shown that is neither paused nor teaching.
    static bool isPlaying();

    int m_remainingTime = 0;
    int m_appearanceCount = 0;
    int m_dayStamp = 0;
    int m_state = kWaiting;
    int m_kind = kGemFish;
    engine2d::CCLayer* m_layer = nullptr; // owned
    engine2d::CCDictionary* m_jadePerchTracks = nullptr; // owned
    engine2d::CCDictionary* m_goldenTroutTracks = nullptr; // owned
    HelpClockSprite* m_clock = nullptr; // owned
    engine2d::CCPoint m_clockPosition;
    int m_longestInterval = 0;
    bool m_pulsing = false;
    bool m_running = false;
};
