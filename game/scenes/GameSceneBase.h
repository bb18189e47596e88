// The playing scene: the framework scene in which fish, bullets, nets,
// prizes and chests live as pooled actors, with the HUD layers over them and
// the game-mode session controllers running in turn (a main session, then a
// fish season, then a main session again, for as long as it lives). It is
// the play session of the actors and the player below it; the newest scene
// is the current one, which sharedGameScene names for the scenes' own code.
// The coins of catches are credited here, multiplied by the stage's coin
// multiplier.
#pragma once

#include <string>

#include "framework/QNSceneWithSessionController.h"
#include "game/PlaySession.h"

namespace engine2d {
class CCArray;
class CCLayer;
class CCNode;
class CCSprite;
} // namespace engine2d

class GameSceneBase : public QNSceneWithSessionController, public PlaySession {
public:
    // Layers in the root node.
    static constexpr int kHudLayerZ = 10;
    static constexpr int kEffectLayerZ = 9;
    static constexpr int kLowerHudLayerZ = 5;
    static constexpr int kHudSubLayerZ = 4;
    // A pending daily-reward board in the root node.
    static constexpr int kPendingBoardZ = 2000;
    static constexpr int kPendingBoardTag = 9987;
    // The double-coin banner: background and text.
    static constexpr int kDoubleCoinBackgroundTag = 125990;
    static constexpr int kDoubleCoinTextTag = 126;

    // Installs the scene's hooks for the actors; the scene is the current
    // play session from here on.
    GameSceneBase();
    // Takes the hooks back when this is the current session.
    ~GameSceneBase() override;

    // The current play session's scene, or null.
    static GameSceneBase* sharedGameScene();

    // The stage's set-up; false when the framework scene cannot initialise.
    virtual bool initWithStage(const std::string& definitionName, int stage);
    // Binds the default control and starts play.
    void bindDefaultControl() override { startPlay(); }
    // The base's unbinding; the preloaded textures are let go of.
    void unbindControl() override;
    // Notes whether the controller run is the main session.
    void runSessionController(CCSessionController* controller) override;
    // The next session: a fish season after a main session, a main session
    // after any other.
    void sessionControllerDidStop(CCSessionController* controller) override;

    // 1 for the normal game scene, 2 for the two-player scene.
    int getSceneKind() override { return kGameScene; }
    QNScene* sessionScene() override { return this; }
    void update(float) override { }

    virtual void startPlay();
    // Per-entry set-up (layers, counters, the player, the preloads).
    virtual void enterScene();
    virtual void startMainSession();
    virtual void startFishSeasonSession();
    virtual void onSessionControllerStopped(CCSessionController* controller);
    virtual void resetShotCounters();
    virtual void resetRoundTimers();
    virtual void buildButtons() { }
    // The screen shake of the storm's explosion and the laser.
    void shakeForStorm() override { }
    // Shows the achievement-unlocked panel.
    void playGetAchievement(int /*number*/) override { }
    // What the game-mode sessions ask of the play control: the queued
    // shots ("{x,y}" texts; none until touches queue them) and the shot at
    // one of them, the tip when a round's clock runs out, the starfish fan.
    virtual engine2d::CCArray* getShotQueue() { return nullptr; }
    virtual void fireAt(const engine2d::CCPoint& /*point*/) { }
    virtual void showRoundEndTip() { }
    virtual void launchStarfishFan() { }
    // The field is clear after a round: the formation round begins.
    virtual void prepareFormationPhase()
    {
        m_roundFlagB = true;
        m_roundClock = 0;
        m_roundSpeedUp = 0;
        m_waveTimer = m_waveInterval;
        m_timeScale = 1.0f;
        m_formation = true;
    }

    // Credits catch coins times the coin multiplier to the main player.
    void addCatchCoins(int coins) override;
    // The players are the player record's own: one main player for every
    // scene, and the two seats of the two-player scene.
    PlayerActorBase* getMainPlayer() override;
    PlayerActorBase* getSeatPlayer(int seat) override;
    // Every actor of the play groups stops and goes back to its pool.
    void removeAllActors();
    // Leaving the scene: the actors, pools, layers and timers go.
    void cleanupScene();
    // Leaving for another stage: the clean-up, then the unused frames and
    // textures go too.
    void cleanupAndPurgeCaches();
    // A bullet taken from its pool and handed back at once.
    void warmUpBulletPool();
    void clearLaserCharge();
    // Keeps a due daily-reward board as the pending board.
    void showDailyReward();

    // The actors in flight and the nets on the field.
    engine2d::CCArray* liveBullets();
    engine2d::CCArray* liveNets();

    engine2d::CCLayer* getHudLayer() const override { return m_hudLayer; }
    engine2d::CCLayer* getEffectLayer() const { return m_effectLayer; }
    engine2d::CCLayer* getLowerHudLayer() const override { return m_lowerHudLayer; }
    engine2d::CCLayer* getHudSubLayer() const { return m_hudSubLayer; }
    engine2d::CCSprite* getBannerNode() const { return m_bannerNode; }
    engine2d::CCNode* getPendingBoard() const { return m_pendingBoard; }
    void setPendingBoard(engine2d::CCNode* board);
    // The stage's multiplier of shot costs and coin credits.
    int getStageCoinMultiplier() const override { return m_coinMultiplier; }
    static constexpr int kMaxCoinMultiplier = 10;
    // A stage's "oddNumber" as the multiplier: 1 to kMaxCoinMultiplier are
    // taken, anything else is 1, with one line.
    static int coinMultiplierOf(int oddNumber);
    void setStageCoinMultiplier(int multiplier) { m_coinMultiplier = multiplier; }
    bool isPaused() const override { return m_paused; }
    void setPauseFlag(bool paused) { m_paused = paused; }
    bool isNoticeOpen() const { return m_noticeOpen; }
    void setNoticeOpen(bool open) { m_noticeOpen = open; }
    int getAchievementPopups() const { return m_achievementPopups; }
    void setAchievementPopups(int count) { m_achievementPopups = count; }
    bool isLeaving() const { return m_leaving; }
    void setLeaving(bool leaving) { m_leaving = leaving; }
    int getStage() const override { return m_stage; }
    void setStage(int stage) { m_stage = stage; }
    bool isFormation() const { return m_formation; }
    void setFormation(bool formation) { m_formation = formation; }
    bool isTutorial() const { return m_tutorial; }
    bool isTutorialRunning() const override { return m_tutorial; }
    void setTutorial(bool tutorial) { m_tutorial = tutorial; }
    float getFireCooldown() const { return m_fireCooldown; }
    void setFireCooldown(float seconds) { m_fireCooldown = seconds; }
    bool isFireReady() const { return m_fireReady; }
    void setFireReady(bool ready) { m_fireReady = ready; }
    float getTimeScale() const { return m_timeScale; }
    bool isTouchFireEnabled() const { return m_touchFireEnabled; }
    void setTouchFireEnabled(bool enabled) { m_touchFireEnabled = enabled; }
    bool isMainSessionRunning() const { return m_mainSessionRunning; }
    float getWaveTimer() const { return m_waveTimer; }
    float getWaveInterval() const { return m_waveInterval; }
    float getRoundLength() const { return m_roundLength; }
    const std::string& getTrackFile() const { return m_trackFile; }
    int getStartCount() const { return m_startCount; }
    engine2d::CCArray* getTextureKeepAlive() const { return m_textureKeepAlive; }

protected:
    // The pools of every actor class by name, registered once each.
    void registerActorPools();
    // The batch nodes of the stage's sheets in the main layer.
    void prepareBatchNodes();
    // The HUD, effect and lower HUD layers in the root node.
    void createLayers();
    void showPendingBoard();
    void showDoubleCoinBanner();
    void removeDoubleCoinBanner();
    void preloadTextures();

private:
    engine2d::CCLayer* m_hudLayer = nullptr; // retained
    engine2d::CCLayer* m_effectLayer = nullptr; // retained
    engine2d::CCLayer* m_lowerHudLayer = nullptr; // retained
    engine2d::CCLayer* m_hudSubLayer = nullptr; // retained
    int m_shotCounter = 0;
    bool m_shotFlag = false;
    float m_waveTimer = 0;
    float m_waveInterval = 0;
    // The two-player scene's final phase and the formation round.
    bool m_roundFlagA = false;
    bool m_roundFlagB = false;
    float m_roundClock = 0;
    float m_roundLength = 0;
    float m_roundSpeedUp = 0;
    std::string m_trackFile;
    bool m_controlsShown = false;
    bool m_mainSessionRunning = false;
    int m_noticeState = 0;
    bool m_noticeOpen = false;
    int m_coinMultiplier = 1;
    int m_achievementPopups = 0;
    bool m_leaving = false;
    int m_stage = 1;
    bool m_formation = false;
    bool m_tutorial = false;
    float m_fireCooldown = 0;
    bool m_fireReady = false;
    float m_timeScale = 1.0f;
    engine2d::CCSprite* m_bannerNode = nullptr; // retained
    engine2d::CCNode* m_pendingBoard = nullptr; // retained
    bool m_touchFireEnabled = true;
    engine2d::CCArray* m_textureKeepAlive = nullptr; // retained
    bool m_paused = false;
    int m_startCount = 0;
};
