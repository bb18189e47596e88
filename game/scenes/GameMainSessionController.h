// The normal round of the game scene (kind 2): a round clock of the game
// settings' round length, a wave of fish from the screen edges every wave
// interval, a fan of starfish every 260 s. When the clock runs out the fish
// left on the field are sped up until it is clear; then the controller sets
// the player's formation flag and stops. While that flag is set (in the
// track-library mode) the next round hands its frames to the formation
// manager first and its clocks stand still.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "game/scenes/BasicGameSessionController.h"

class GameMainSessionController : public BasicGameSessionController {
public:
    static constexpr int kKind = 2;
    // Seconds between two starfish fans.
    static constexpr float kStarfishInterval = 260.0f;
    // The speed of the fish left when the round ends, and its steps.
    static constexpr float kRoundEndSpeed = 3.0f;
    static constexpr float kSpeedStepSeconds = 2.0f;

    GameMainSessionController() = default;
    // Cancels the wave callbacks still scheduled.
    ~GameMainSessionController() override;

    int getSessionKind() override { return kKind; }
    // Clocks from the game settings; the first wave comes in the first frame
    // in which the round clock runs. Takes the shared formation manager.
    bool init() override;
    // Gives the formation manager and the fish groups the owner scene.
    bool initWithDelegate(CCSesstionControllerDelegate* delegate, QNScene* owner) override;
    void update(float dt) override;
    // The interplay with the fish's frame time multiplied by the speed factor.
    void updateGroups(float dt) override;

    // The starfish swim; bullets that touch one catch it.
    virtual void updateStarfish(float dt);
    // Six fish entries within 0.5 s, three from each edge.
    virtual void spawnWave();
    virtual void startWave(const engine2d::CCPoint& point, float lastDelay);
    // One spawn of the fish groups for the scene's stage at the point.
    virtual void spawnFishAt(const engine2d::CCPoint& point);

    bool isRoundOver() const { return m_roundOver; }
    float getSpeedFactor() const { return m_speedFactor; }
    float getWaveClock() const { return m_waveClock; }
    float getRoundClock() const { return m_roundClock; }
    float getRoundLength() const { return m_roundLength; }
    float getWaveInterval() const { return m_waveInterval; }
    float getStarfishClock() const { return m_starfishClock; }

private:
    // The delayed spawns of a wave; each runs once.
    void spawnRightUpper(float dt);
    void spawnLeftMiddle(float dt);
    void spawnLeftUpper(float dt);
    void spawnRightLower(float dt);
    void spawnLeftLower(float dt);
    // The y of a delayed spawn: the base plus a draw below the spread.
    static float spawnY(float padBase, int padSpread, float phoneBase, int phoneSpread);
    // A wave's late spawn still belongs to a round in play.
    bool inPlay() const;

    bool m_roundOver = false;
    float m_speedUpClock = 0;
    float m_speedFactor = 0;
    float m_waveClock = 0;
    float m_roundClock = 0;
    float m_roundLength = 0;
    float m_waveInterval = 0;
    float m_starfishClock = 0;
};
