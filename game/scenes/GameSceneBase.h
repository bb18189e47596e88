// The playing scene: the framework scene in which fish, bullets, nets,
// prizes and chests live as pooled actors, with the HUD layers over them and
// the game-mode session controllers running in turn (a main session, then a
// fish season, then a main session again, for as long as it lives). It is
// the play session of the actors and the player below it; the newest scene
// is the current one, which sharedGameScene names for the scenes' own code.
// The coins of catches are credited here, multiplied by the stage's coin
// multiplier.
//
// Play control: a touch on the field aims the cannon and, once the previous
// shot is at least the shot interval old, queues a shot; the session's fire
// step fires one queued shot a frame, paying for it or, when the cannon is
// no longer affordable, dropping to a level the coins cover. Every frame the
// HUD step shows the coins, the refill countdown and the laser gauge, stores
// full laser charges as super weapons when the storage is bought, and runs
// the special-shell teaching. While the scene is paused, a notice is open or
// touch fire is off, touches neither aim nor fire.
#pragma once

#include <string>
#include <vector>

#include "engine2d/cocoa/CCGeometry.h"
#include "framework/QNSceneWithSessionController.h"
#include "game/PlaySession.h"
#include "game/settings/SettingRanges.h"

namespace engine2d {
class CCArray;
class CCImage;
class CCLayer;
class CCMenu;
class CCNode;
class CCSprite;
} // namespace engine2d

class GameSceneUIMgr;
class ScoreBarLayer;
class TutorialConfirmLayer;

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
    // Nodes of the root node the play control looks for or removes: the
    // tutorial's text box, the pause menu, the share panel, the chest-open
    // particle, the node that stays up while a store purchase runs, and the
    // big-catch banner, which the chest round's drops wait for.
    static constexpr int kTutorialTextTag = 116;
    static constexpr int kPauseMenuTag = 4;
    static constexpr int kSharePanelTag = 120;
    static constexpr int kChestOpenEffectTag = 113;
    static constexpr int kChestOpenEffectZ = 201;
    static constexpr int kStoreBusyTag = 999;
    static constexpr int kChestRoundLeftoverTag = 29;
    // Layers added over play from the pause menu.
    static constexpr int kOverlayLayerZ = 150;
    // The full-storage rainbow in the main layer.
    static constexpr int kRainbowTag = 54321;
    // The notice button's menu in the main layer.
    static constexpr int kNoticeButtonZ = 100;
    // The celebration nets' particles in the lower HUD layer: this tag plus
    // the net's index in its tick.
    static constexpr int kCelebrationParticleTag = 666;
    // The chests dropped after a chest round.
    static constexpr int kChestDropZ = 100;
    static constexpr int kChestDropAnimation = 2;
    // The teaching dialog in the HUD layer.
    static constexpr int kTeachingDialogZ = 4;
    // Teaching steps: above the last one the teaching is over.
    static constexpr int kTeachingDone = SettingRanges::kTeachingDone;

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

    // Touches from the shared swipe: a move re-aims; the single-player
    // scene sends a touch's start to onTouchBeganInGame.
    void controlMoved(QNControl* control, const engine2d::CCPoint& movement) override;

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
    // The weapon manager of the scene; the single-player scene places its
    // own.
    virtual void createWeaponManager() { }
    // The screen shake of the storm's explosion and the laser: the stage
    // backdrop swells a little and the camera shakes.
    void shakeForStorm() override;
    // Shows the achievement-unlocked panel.
    void playGetAchievement(int /*number*/) override { }

    // The overlays' builder, owned by the scene.
    GameSceneUIMgr* getUIMgr() const { return m_uiMgr; }
    // Leaving for the main menu, whose music starts again.
    void leaveToMainMenu() override;
    // Leaving for the stage selection, from the new-stage prompts.
    void goToStage2();
    void goToStage3();
    // The level-up panel at the point (it rises over riseTime and stays
    // holdTime), the full-screen tip, and the new-stage prompts' close.
    void showLevelUpPromptAt(const engine2d::CCPoint& point, float riseTime, float holdTime);
    // After a catch that raised the level.
    virtual void showLevelUpPrompt() { }
    void showFullScreenTip() override;
    void closeNewStagePrompt2();
    void closeNewStagePrompt3();

    // A touch on the play field: aims the cannon and, when fire is ready,
    // queues a shot. Touches at or below minimumY neither aim nor fire.
    virtual void onTouchBegan(QNControl* sender, const engine2d::CCPoint& point, float minimumY);
    virtual void onTouchBeganInGame(QNControl* /*sender*/, const engine2d::CCPoint& /*point*/) { }
    virtual void onTouchMoved(QNControl* sender, const engine2d::CCPoint& delta);
    // The queued shots, "{x,y}" texts, fired one per frame.
    virtual engine2d::CCArray* getShotQueue() { return m_shotQueue; }
    // One queued shot: fired and paid for when the cannon is affordable;
    // otherwise a free cannon, a lower cannon level or the no-coins sound.
    virtual void fireAt(const engine2d::CCPoint& point);
    // The fire step of a frame: at most one queued shot fired (one that
    // does not parse is dropped with one line), and the cooldown that
    // readies fire again once the shot interval has passed.
    void stepShotQueue(float dt);
    // The fire step while the tutorial runs: the store's busy node goes
    // unless kept, the fire step, and the coins' flight.
    void updateFireQueue(float dt, bool keepStoreBusyNode);
    // The HUD step of a frame; the two points are where the coin effect
    // would fly.
    virtual void updateHud(float dt, const engine2d::CCPoint& firstEffectPoint,
        const engine2d::CCPoint& secondEffectPoint);
    void updateSpecialShellTeaching();
    void updateLaserGauge();
    // The gauge's needle angle for a laser charge, wrapping to -60 at 55;
    // a unit or multiplier of 0 gives the start angle.
    static float laserGaugeAngle(int charge, int unit, int multiplier);
    // The cannon level the coins still pay for: coins / multiplier, 8 and 9
    // taken as 7; 0 when not even level 1 is covered.
    static int affordableCannonLevel(int coins, int multiplier);

    // The banner tip crosses the screen as the round clock runs out.
    virtual void showRoundEndTip();
    // Five starfish fly in from the top-right corner to rest on a fan
    // around a point above the bottom centre; those still uncaught 15 s
    // later are cleared.
    virtual void launchStarfishFan();
    void clearStrayStarfish(float dt);
    // Random nets burst over the screen for a while.
    virtual void startCelebration() { }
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

    // Pausing. The lower HUD layer is hidden while the pause flag is set.
    void setPauseFlag(bool paused);
    void clearPauseFlag();
    // Pauses with the pause menu at the point; not while paused, leaving,
    // in the tutorial or with a notice open.
    void pauseGameWithMenu(const engine2d::CCPoint& point);
    // Pauses under a shop or account view.
    void pauseForOverlay(const engine2d::CCPoint& point) override;
    void resumeGame() override;
    // The pause menu's resume: play goes on and the menu goes.
    virtual void closePauseMenu();
    void turnScoreBarMenu(bool back);
    // The cannon, the HUD layer, the player-info panel and the level
    // buttons out of the way, and back.
    void hideGameControls();
    void showGameControls() override;
    void hideControlsForShop() override;
    // The options and stage-selection layers of the pause menu, over play.
    void addOptionsLayer(engine2d::CCNode* layer);
    void addStageSelectLayer(engine2d::CCNode* layer);

    // The notice button, when the network is there; it blinks while a
    // newer notice is unread.
    void addNoticeButton(int available, const engine2d::CCPoint& point);
    void onNoticeButton(engine2d::CCObject* sender);
    void blinkNoticeButton();
    void onNoticeClosed();

    // The snapshot button and the end of its share panel.
    void onSnapshotButton(engine2d::CCObject* sender);
    void onSnapshotClosed();
    // Reads a rectangle of the frame buffer (pixels, origin bottom left)
    // into the image as RGBA rows from the top. Width and height both 0
    // take the rest of the frame buffer; the rectangle is clipped to it.
    // False for a null image, negative values, a start outside the frame
    // buffer or exactly one of width and height 0.
    virtual bool grabScreenRect(engine2d::CCImage* image, int x, int y, int width, int height);

    // The big-catch banner, one at a time.
    virtual void showBigCatchBanner(const engine2d::CCPoint& point);
    // Chests to drop where a chest round's chests stood, once its banner
    // has ended.
    void queueChestDrop(const engine2d::CCPoint& point) override;
    void releaseChestDrops();
    const std::vector<engine2d::CCPoint>& getChestDrops() const { return m_chestDrops; }
    // One to three random nets every 0.2 s for 5 s after a level-up.
    void celebrationTick(float dt);
    float getCelebrationClock() const { return m_celebrationClock; }
    void setCelebrationClock(float seconds) { m_celebrationClock = seconds; }

    // The tip of enhanced shells the first time they are equipped.
    void showEnhancedShellTip() override;
    void switchToSpecialWeapon(int kind);
    // The preferences saved when the application goes to the background.
    void reloadPreferences();
    void onAchievementPopupDone(engine2d::CCNode* node);
    void showChestOpenEffect(const engine2d::CCPoint& point);
    void removeChestOpenEffect();

    // Credits catch coins times the coin multiplier to the main player;
    // the amount is the big-catch banner's.
    void addCatchCoins(int coins) override;
    int getLastCatchCoins() const { return m_lastCatchCoins; }
    // The players are the player record's own: one main player for every
    // scene, and the two seats of the two-player scene.
    PlayerActorBase* getMainPlayer() override;
    PlayerActorBase* getSeatPlayer(int seat) override;
    // Every actor of the play groups stops and goes back to its pool.
    void removeAllActors();
    // Leaving the scene, whatever way it is left: the ad views over play,
    // the actors, pools, layers and timers go.
    void cleanupScene();
    // Leaving for another stage: the clean-up, then the unused frames and
    // textures go too.
    void cleanupAndPurgeCaches();
    // A bullet taken from its pool and handed back at once.
    void warmUpBulletPool();
    // The one-player game has only the main player's charge, whatever the
    // seat of the weapon that shot.
    void clearLaserCharge(int seat) override;
    // Keeps a due daily-reward board as the pending board.
    void showDailyReward();
    // The automatic banner comes in at the top: the music and snapshot
    // buttons slide down and aside out of its way, and back when it goes.
    void moveHudForAd();
    void restoreHudAfterAd();

    // The actors in flight and the nets on the field.
    engine2d::CCArray* liveBullets();
    engine2d::CCArray* liveNets();

    engine2d::CCLayer* getHudLayer() const override { return m_hudLayer; }
    engine2d::CCLayer* getEffectLayer() const override { return m_effectLayer; }
    engine2d::CCLayer* getLowerHudLayer() const override { return m_lowerHudLayer; }
    engine2d::CCLayer* getHudSubLayer() const { return m_hudSubLayer; }
    engine2d::CCLayer* getHintLayer() const override { return m_hudSubLayer; }
    engine2d::CCSprite* getBannerNode() const { return m_bannerNode; }
    engine2d::CCNode* getPendingBoard() const { return m_pendingBoard; }
    // A pending board goes up over play, which pauses.
    void showPendingBoard();
    void setPendingBoard(engine2d::CCNode* board);
    // The stage's multiplier of shot costs and coin credits.
    int getStageCoinMultiplier() const override { return m_coinMultiplier; }
    static constexpr int kMaxCoinMultiplier = 10;
    // A stage's "oddNumber" as the multiplier: 1 to kMaxCoinMultiplier are
    // taken, anything else is 1, with one line.
    static int coinMultiplierOf(int oddNumber);
    void setStageCoinMultiplier(int multiplier) { m_coinMultiplier = multiplier; }
    bool isPaused() const override { return m_paused; }
    bool isNoticeOpen() const override { return m_noticeOpen; }
    void setNoticeOpen(bool open) { m_noticeOpen = open; }
    int getAchievementPopups() const { return m_achievementPopups; }
    void setAchievementPopups(int count) { m_achievementPopups = count; }
    bool isLeaving() const override { return m_leaving; }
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
    WeaponManager* getWeaponManager() override { return m_weaponManager; }
    void setWeaponManager(WeaponManager* manager);
    // The score bar; retained.
    ScoreBarLayer* getScoreBar() const { return m_scoreBar; }
    void setScoreBar(ScoreBarLayer* bar);
    bool isSuperWeaponArmed() const override { return m_superWeaponArmed; }
    void setSuperWeaponArmed(bool armed) override { m_superWeaponArmed = armed; }
    bool isRainbowShown() const { return m_rainbowShown; }
    bool areControlsShown() const { return m_controlsShown; }
    int getShotCounter() const { return m_shotCounter; }
    engine2d::CCPoint getLastAimPoint() const { return m_lastAimPoint; }
    void setLastAimPoint(const engine2d::CCPoint& point) { m_lastAimPoint = point; }
    bool isBannerShowing() const { return m_bannerShowing; }
    bool isSnapshotUnderWay() const { return m_snapshotUnderWay; }
    engine2d::CCMenu* getNoticeButton() const { return m_noticeButton; }
    // The music and snapshot buttons.
    engine2d::CCMenu* getButtonMenu() const { return m_buttonMenu; }
    int getMoneyLowState() const { return m_moneyLowState; }
    engine2d::CCSprite* getPauseOverlay() const { return m_pauseOverlay; }
    // Retains the new overlay and releases the old one.
    void setPauseOverlay(engine2d::CCSprite* overlay);
    TutorialConfirmLayer* getTeachingDialog() const { return m_teachingDialog; }
    // The teaching dialog's confirm: the enhanced shells fly to their
    // button and the teaching ends.
    void onSpecialShellDialogClosed();

protected:
    // The pools of every actor class by name, registered once each.
    void registerActorPools();
    // The batch nodes of the stage's sheets in the main layer.
    void prepareBatchNodes();
    // The HUD, effect and lower HUD layers in the root node.
    void createLayers();
    void showDoubleCoinBanner();
    void removeDoubleCoinBanner();
    void preloadTextures();
    // Replaces (and takes off the screen) the previous button menu.
    void setButtonMenu(engine2d::CCMenu* menu);
    // The stored super weapons: a full laser charge is stored, or fired at
    // once without the storage; the rainbow shows while the storage is full.
    void updateSuperWeaponStorage();
    // Stores a full charge as one more super weapon (full: the charge of
    // one), with its tips and the full storage's event.
    void storeSuperWeapon(int stored, long long full);
    // The endless rainbow over the full storage, in the main layer.
    void showRainbow();
    // A teaching tip by its text key, rising over the special-shell button
    // into the HUD layer, staying the given seconds and sinking back.
    void showTeachingTip(const char* key, int tag, float staySeconds);
    void removeTeachingTip(int tag);
    void openTeachingDialog();
    // Leaving for the main menu's stage selection.
    void leaveToStageSelect(int stage);

private:
    void setGameControlsVisible(bool visible);
    // Every change of the pause goes through here, and the shell hears it.
    void changePause(bool paused);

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
    engine2d::CCArray* m_shotQueue = nullptr; // retained
    engine2d::CCPoint m_lastAimPoint;
    WeaponManager* m_weaponManager = nullptr; // retained
    ScoreBarLayer* m_scoreBar = nullptr; // retained
    engine2d::CCMenu* m_buttonMenu = nullptr; // retained
    engine2d::CCMenu* m_noticeButton = nullptr; // in the main layer
    engine2d::CCSprite* m_pauseOverlay = nullptr; // retained
    TutorialConfirmLayer* m_teachingDialog = nullptr; // in the HUD layer
    bool m_snapshotUnderWay = false;
    bool m_bannerShowing = false;
    bool m_superWeaponArmed = false;
    bool m_rainbowShown = false;
    int m_moneyLowState = 0;
    float m_celebrationClock = 0;
    std::vector<engine2d::CCPoint> m_chestDrops;
    int m_lastCatchCoins = 0;
    GameSceneUIMgr* m_uiMgr = nullptr; // owned
};
