// The two-player game on one device: two players face each other at the
// left and right edges, each with a cannon and a score bar, and touches on
// each half of the screen belong to that half's player. Both start a round
// with 500 coins; fish come in waves from both sides; the round lasts 200 s
// of unpaused play and ends early when both players are out of coins, or
// when one is out of coins, behind and without a laser charge that would
// fire. The last 16 s bring no new waves and the fish left speed up. No
// session controller runs: the scene's own update plays the round.
#pragma once

#include "game/scenes/GameScene.h"

namespace engine2d {
class CCArray;
}

class GameOverLayerBase;
class KeypadLayer;
class ScoreBarLayerFight;
class WeaponManagerFight;

class FightScene : public GameScene {
public:
    static constexpr float kRoundEnd = 206.0f;
    static constexpr float kFinalPhaseStart = 190.0f;
    static constexpr float kFinalPhaseSpeed = 3.0f;
    static constexpr float kSpeedUpStep = 2.0f;
    static constexpr int kStartCoins = 500;
    // The automatic laser comes at this charge, which keeps a player at 0
    // coins in the round.
    static constexpr int kLaserCharge = 600;
    static constexpr int kNetEnergyStep = 10;
    static constexpr int kDividerZ = 25;
    static constexpr int kBarZ = 2;
    static constexpr int kResultZ = 1001;
    // The blur over play at the round's end: under the results, over the
    // bars and the divider.
    static constexpr int kGameOverBlurZ = kResultZ - 1;
    static constexpr float kResultOffset = 180;
    static constexpr float kGameOverPanelDelay = 5.0f;

    FightScene();
    ~FightScene() override;

    bool initWithStage(const std::string& definitionName, int stage) override;
    int getSceneKind() override { return kTwoPlayerScene; }
    void startPlay() override;
    void enterScene() override;
    void createWeaponManager() override;
    void resetShotCounters() override;
    void resetRoundTimers() override;
    void update(float dt) override;
    void clearLaserCharge(int seat) override;
    void pauseGame() override;
    void resumeGame() override;
    void leaveToMainMenu() override;

    // Touches: a touch's start is the last touch point, a move turns the
    // cannon of the half it is in, and every began touch queues a shot for
    // its half's player when that player is ready.
    void controlBegan(QNControl* control, const engine2d::CCPoint& point) override;
    void onTouchBeganInGame(QNControl* sender, const engine2d::CCPoint& point) override;
    void onTouchMoved(QNControl* sender, const engine2d::CCPoint& delta) override;
    void controlBeganWithPoints(QNControl* control, engine2d::CCArray* points) override;
    virtual void onTouchesEnded(engine2d::CCArray* points);

    // A seat's catch: its player's coins and score grow and its bar shows them.
    void addPlayerCoins(int seat, int coins);
    // The round's end: results, then the game-over panel.
    virtual void showGameOver();
    void restartRound();
    void restartFromPauseMenu();
    void restartFromGameOver();
    // The pause menu's resume: the round goes on, the menu and the blurred
    // backdrop go.
    void closePauseMenu() override;
    void spawnWave();
    virtual void updateFightHud(float dt);

    using GameScene::getScoreBar;
    using GameScene::getShotQueue;
    using GameScene::getWeaponManager;
    WeaponManagerFight* getWeaponManager(int seat) const;
    ScoreBarLayerFight* getScoreBar(int seat) const;
    engine2d::CCArray* getShotQueue(int seat) const;
    PlayerActorBase* seatPlayer(int seat) const;
    float getRoundClock() const { return m_roundClock; }
    void setRoundClock(float seconds) { m_roundClock = seconds; }
    bool isGameOver() const { return m_gameOver; }
    // Hidden for its first seconds.
    GameOverLayerBase* getGameOverPanel() const { return m_gameOverPanel; }
    KeypadLayer* getKeypadLayer() const { return m_keypadLayer; }
    bool isFinalPhase() const { return m_finalPhase; }
    float getFishSpeed() const { return m_fishSpeed; }
    float getFinalPhaseTimer() const { return m_finalPhaseTimer; }
    void setFinalPhaseTimer(float seconds) { m_finalPhaseTimer = seconds; }
    bool isSeatReady(int seat) const { return m_ready[seat == 1 ? 1 : 0]; }
    int getFightShotCount() const { return m_shots; }
    // Whether the round is over for these coins, scores and laser charges.
    static bool roundOver(float clock, int coins1, int coins2, int score1, int score2, int charge1, int charge2);

private:
    void resetRound();
    void fireForSeat(int seat, const engine2d::CCPoint& point);
    void updateActors(float dt);
    void updateWaves(float dt);
    // One fish group from the right or left edge at the height's fraction.
    void spawnGroupAt(bool right, float heightFraction);
    void spawnRightLow(float dt);
    void spawnLeftHigh(float dt);
    void spawnLeftLow(float dt);
    void spawnRightMiddle(float dt);
    void spawnLeftMiddle(float dt);
    // "bgblur01_01.png" over the visible rectangle, faded in, as the
    // scene's pause overlay.
    void showBlurredBackground();
    void showResultImage(const char* file, float dx, float rotation);
    void removeGameOverPanel();
    void showGameOverPanel(float dt);
    void removeFadedNode(engine2d::CCNode* image);
    // The pause overlay fades out and goes; the scene lets go of it.
    void fadeOutBlur();
    void endSeatLaser(int seat);

    WeaponManagerFight* m_managers[2] = { nullptr, nullptr }; // retained
    ScoreBarLayerFight* m_bars[2] = { nullptr, nullptr }; // retained
    engine2d::CCArray* m_queues[2] = { nullptr, nullptr }; // retained
    float m_roundClock = 0;
    bool m_ready[2] = { true, true };
    float m_shotTimers[2] = { 0, 0 };
    GameOverLayerBase* m_gameOverPanel = nullptr; // retained
    KeypadLayer* m_keypadLayer = nullptr; // retained
    bool m_gameOver = false;
    bool m_finalPhase = false;
    float m_finalPhaseTimer = 0;
    float m_speedUpTimer = 0;
    float m_waveTimer = 0;
    float m_fishSpeed = 1.0f;
    int m_shots = 0;
    engine2d::CCPoint m_lastTouch;
};
