// The fish season between two normal rounds (kind 1, the base's): a player
// who has been doing well gets two season groups, one from the right edge
// and, once the field is clear 10 s later, one from the left; anyone else
// gets one group around the centre. It stops once its fish have left. In
// the track-library mode the formation phase takes its place, so it stops
// in its first frame.
#pragma once

#include "game/scenes/BasicGameSessionController.h"

class FishSeasonSessionController : public BasicGameSessionController {
public:
    enum Phase { kBeforeFirstGroup = 0, kAfterFirstGroup = 1, kLastGroupOut = 3 };
    // Gain per spend from which a player earns the two edge groups.
    static constexpr float kGoodPlayRatio = 0.6f;
    // Seconds from the first edge group to the second, and the least wait
    // after the last group.
    static constexpr float kSecondGroupDelay = 10.0f;
    static constexpr float kLastGroupWait = 15.0f;

    FishSeasonSessionController() = default;
    ~FishSeasonSessionController() override = default;

    // Phase 0, phase clock 0, no wait for a clear field.
    bool init() override;
    void update(float dt) override;

    // A season group from the right edge (side 0) or the left (side 1).
    virtual void spawnSeasonWave(int side);

    int getPhase() const { return m_phase; }
    float getPhaseClock() const { return m_phaseClock; }
    bool isWaitingForClear() const { return m_waitForClear; }

private:
    int m_phase = kBeforeFirstGroup;
    float m_phaseClock = 0;
    bool m_waitForClear = false;
};
