// The play of the running game scene as the fish, nets, bullets, weapons,
// actors and the player see it: the scene the actors play in and its kind,
// the stage, the stage's coin multiplier and the catch coins it multiplies,
// the players, the pause, the layer under the actors where the effects that
// follow them go, the HUD layer over them where the weapons stand, the
// teaching, and the scene's answers to them (the storm's shake, the
// achievement panel). The game scene is its
// play session while it lives: the newest one is current until it goes.
// What lies below the scenes reaches play only through here, never through
// the scenes' own headers.
#pragma once

class PlayerActorBase;
class QNScene;
class WeaponManager;

namespace engine2d {
class CCLayer;
class CCNode;
struct CCPoint;
}

class PlaySession {
public:
    static constexpr int kGameScene = 1;
    static constexpr int kTwoPlayerScene = 2;

    // The newest session that still exists, or null between stages.
    static PlaySession* current();
    // The current session when it plays in the scene, else null.
    static PlaySession* of(const QNScene* scene);

    // The framework scene the actors of the session are added to.
    virtual QNScene* sessionScene() = 0;
    // kGameScene or kTwoPlayerScene.
    virtual int getSceneKind() = 0;
    virtual int getStage() const = 0;
    // The stage's multiplier of shot costs and coin credits.
    virtual int getStageCoinMultiplier() const = 0;
    // Credits catch coins to the main player, times the stage's multiplier.
    virtual void addCatchCoins(int coins) = 0;
    // Whether the game controller shows the session's scene.
    virtual bool isShown();
    // The main player (seat 4).
    virtual PlayerActorBase* getMainPlayer() = 0;
    // The player at a seat: seats 0 and 1 are the two players of the
    // two-player scene, any other seat is the main player's.
    virtual PlayerActorBase* getSeatPlayer(int seat) = 0;
    virtual bool isPaused() const = 0;
    // The layer under the actors (z 5); null before the scene has its layers.
    virtual engine2d::CCLayer* getLowerHudLayer() const = 0;
    // The screen shake of the storm's explosion and the laser.
    virtual void shakeForStorm() = 0;
    // Shows the achievement-unlocked panel.
    virtual void playGetAchievement(int number) = 0;
    // The layer over the actors (z 10) that holds the weapons; null when
    // there is none.
    virtual engine2d::CCLayer* getHudLayer() const { return nullptr; }
    // The first game's teaching is running.
    virtual bool isTutorialRunning() const { return false; }
    // The layer over the actors (z 9) where the special shells' bursts and
    // tips go; null before the scene has its layers, or in a session
    // without one.
    virtual engine2d::CCLayer* getEffectLayer() const { return nullptr; }
    // The layer over the HUD that carries the special-shell teaching's
    // finger; null in a session without one.
    virtual engine2d::CCLayer* getHintLayer() const { return nullptr; }
    // The tip shown the first time enhanced shells are equipped.
    virtual void showEnhancedShellTip() { }

    // What the HUD asks of play. Its buttons wait while a notice is open,
    // while the scene is being left and during the teaching.
    virtual bool isNoticeOpen() const { return false; }
    virtual bool isLeaving() const { return false; }
    // The stored super weapon is armed on the score bar.
    virtual bool isSuperWeaponArmed() const { return false; }
    virtual void setSuperWeaponArmed(bool /*armed*/) { }
    // Null until the scene has made its weapon manager.
    virtual WeaponManager* getWeaponManager() { return nullptr; }
    // The layer the scene's tips go in; null when it has none.
    virtual engine2d::CCNode* getTipLayer() { return nullptr; }
    virtual void pauseGame() { }
    virtual void leaveToMainMenu() { }
    // The notice board has closed.
    virtual void onNoticeClosed() { }
    // A special weapon's shot takes the laser charge of the player at the
    // seat; the one-player game has only the main player's.
    virtual void clearLaserCharge(int /*seat*/) { }
    // The chest round pauses play under its overlay and resumes it after
    // the pick; its small chests drop where they were queued once the
    // big-catch banner has gone.
    virtual void pauseForOverlay(const engine2d::CCPoint& /*point*/) { }
    virtual void resumeGame() { }
    virtual void queueChestDrop(const engine2d::CCPoint& /*point*/) { }
    // The shop over play: the scene's controls out of its way while it is
    // open and back after, and the full-screen tip after a bought pack.
    virtual void hideControlsForShop() { }
    virtual void showGameControls() { }
    virtual void showFullScreenTip() { }

protected:
    // A new session becomes the current one.
    PlaySession();
    // A session that goes gives up being current.
    virtual ~PlaySession();
    PlaySession(const PlaySession&) = delete;
    PlaySession& operator=(const PlaySession&) = delete;
};
