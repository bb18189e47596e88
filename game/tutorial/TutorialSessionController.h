// The first game's tutorial, run in the normal game scene in place of its
// rounds: a queue of numbered steps that alternate between text boxes the
// player reads and closes, short play phases with scripted fish groups and
// scripted catch rules, and finger-and-circle hints at the controls. A
// blinking skip button jumps to the next chapter; a closing board ends it.
// Once the closing board is up (or the end is reached without it) the player
// record is reloaded (nothing the tutorial did to it stays), the tutorial is
// marked played and 100 coins are granted once ever, all saved at once; at
// the end the scene's normal session takes over.
//
// Every timer it starts runs on the engine scheduler with the controller as
// target, and stopping cancels all of them, so a tutorial left mid-step
// leaves nothing behind to fire into the next scene.
#pragma once

#include <deque>

#include "engine2d/cocoa/CCGeometry.h"
#include "framework/CCSessionController.h"

namespace engine2d {
class CCLayer;
class CCMenu;
class CCNode;
class CCSprite;
} // namespace engine2d

class BaseFishActor;
class FishNetActorBase;
class GameSceneBase;
class PlayerActorBase;
class QNSceneWithSessionController;
class TutorialHintBackLayerBase;
class BackKeyLayer;
class WeaponBase;

class TutorialSessionController : public CCSessionController {
public:
    static constexpr int kKind = 4;
    static constexpr int kStepCount = 26;
    // Nodes of the scene's root node.
    static constexpr int kTextBoxTag = 116;
    static constexpr int kTextBoxZ = 103;
    static constexpr int kSkipMenuTag = 117;
    static constexpr int kSkipMenuZ = 116;
    static constexpr int kSkipItemTag = 118;
    static constexpr int kSecondSkipItemTag = 119;
    // A panel the tutorial waits for before its last text.
    static constexpr int kAwaitedPanelTag = 120;
    static constexpr int kLaserEffectTag = 460;
    static constexpr int kBackingZ = 1;
    static constexpr int kEndPanelZ = 204;
    // How a net treats a fish outside the steps with rules of their own.
    enum CatchMode { kOwnRoll = 0, kNeverCaught = 1, kAlwaysCaught = 2 };
    // A text box can be closed after this long.
    static constexpr float kTextClosableAfter = 3.0f;
    static constexpr int kAward = 100;

    TutorialSessionController();
    ~TutorialSessionController() override;

    int getSessionKind() override { return kKind; }
    bool init() override;
    // The controller's init, then the delegate (the scene's session side)
    // and the scene; false when the init fails.
    bool setSceneTarget(CCSesstionControllerDelegate* delegate, GameSceneBase* scene);
    // Queues the steps, builds the hints and the skip buttons, and runs the
    // first step. The skip button stands at the first point.
    void initSteps(int fingerZ, int circleZ, const engine2d::CCPoint& skipPoint,
        const engine2d::CCPoint& secondSkipPoint);

    void update(float dt) override;
    // A touch closes a text box that has been up long enough.
    void onTouchEvent(QNControl* control, engine2d::CCPoint point) override;
    // The laser charge is put aside and the record marked played and saved
    // once, so that nothing during the tutorial saves it.
    void notifyWillStart() override;
    // Every timer cancelled, the laser charge back, the hints hidden.
    void notifyWillStop() override;

    // Runs the step at the head of the queue (and drops it); the scheduler
    // calls it for the steps that come after a delay.
    void runStep(float dt = 0);
    // Drops steps until the target, which runs; with cleanup the text box
    // and every actor go first.
    void jumpToStep(int target, bool cleanup);
    // The skip buttons and the closing board's button: on to the chapter's
    // end, unless the game is paused.
    void onSkip(engine2d::CCObject* sender);
    // The back key where no box or board of the tutorial takes it: the
    // question whether to skip the whole tutorial, as the opening dialog's
    // skip button asks it, rather than leaving the stage. Nothing once the
    // last step has run.
    void onBackKey(engine2d::CCObject* sender);
    // The skip confirmed while the tutorial runs: on to its last step, which
    // ends it as the closing board's button does (the record comes back,
    // the award is paid once and the normal rounds start).
    void skipToEnd();
    // The tutorial is over for the player, played to its closing board or
    // skipped from any of its questions: marked played and the award granted
    // (once ever), both kept in the player's stores at that moment, so that
    // a run ended from here on keeps them.
    static void completeFor(PlayerActorBase* player);
    // The tutorial running in the scene, or null.
    static TutorialSessionController* runningIn(QNSceneWithSessionController* scene);
    void onTextClosed();
    // Five seconds into the first play with the cannon's levels.
    void onCheckFish(float dt);
    void fillLaser(float dt);
    void startLaserFill(float dt);
    // Polls every 0.1 s once the queue is empty, until no weapon switch
    // runs.
    void finish(float dt);
    // One frame of the tutorial's own play.
    void tick(float dt);

    // How a net of the level treats a fish in the step: the catch mode
    // outside the steps with rules of their own.
    static int netCatchMode(int step, int catchMode, int netLevel, bool shark);

    void showHintsAt(const engine2d::CCPoint& point);
    void hideHints();
    void showEndPanel();
    void swapSkipButton();

    virtual engine2d::CCSprite* getCircleHint() const { return m_circleHint; }
    virtual void setCircleHint(engine2d::CCSprite* hint);
    virtual engine2d::CCSprite* getFingerHint() const { return m_fingerHint; }
    virtual void setFingerHint(engine2d::CCSprite* hint);
    virtual TutorialHintBackLayerBase* getHintPanel() const { return m_hintPanel; }
    virtual void setHintPanel(TutorialHintBackLayerBase* panel);

    GameSceneBase* getScene() const { return m_scene; }
    int getCurrentStep() const { return m_currentStep; }
    const std::deque<int>& getStepQueue() const { return m_stepQueue; }
    int getSkipTarget() const { return m_skipTarget; }
    int getCatchMode() const { return m_catchMode; }
    bool isFishFrozen() const { return m_fishFrozen; }
    bool isTextShowing() const { return m_textShowing; }
    bool isTargetCaught() const { return m_targetCaught; }
    bool isAwardReceived() const { return m_awardReceived; }
    bool isLaserFilling() const { return m_laserFilling; }
    engine2d::CCMenu* getSkipMenu() const { return m_skipMenu; }
    engine2d::CCLayer* getEndPanel() const { return m_endPanel; }

protected:
    // A step's action; the step's successor comes as the table of steps
    // says (a delay, a closed text box, an empty field).
    virtual void performStep(int step);

private:
    engine2d::CCNode* root() const;
    WeaponBase* currentWeapon() const;
    int currentWeaponLevel() const;
    PlayerActorBase* player() const;
    // Where the finger shows the cannon's level buttons.
    engine2d::CCPoint levelButtonPoint() const;
    // The laser's full charge on this stage.
    int fullLaserCharge() const;
    // The next step after a delay; a step scheduled before is replaced.
    void runStepAfter(float seconds);
    // Firing stops until the box is closed, which calls onClose.
    void showTextBox(const char* textKey, engine2d::SEL_CallFunc onClose);
    // The step's instruction in the panel, fading in.
    void showInstruction(const char* textKey);
    void fadeOutInstruction();
    void centredGroup(int track);
    void rightGroup(int track);
    // The laser and the lightning storm give way to a level-1 cannon.
    void dropSpecialWeapon();
    // A level-7 cannon for the chapters with the strong net.
    void giveStrongCannon();
    void removeLaserEffect();
    void removeTextBox();
    // Once: the record back as it was stored, the laser charge put aside at
    // the start given back, then completeFor; until the end the player is
    // left unplayed again, so that normal play's saves and achievements wait
    // for it. The tutorial's own laser filling stops: the charge is the
    // player's again.
    void complete();
    // The tutorial's own back-key layer goes with the tutorial: after it the
    // key is the score bar's again.
    void removeKeyLayer();
    // Coins popping up over the field at a chapter's end.
    void giveDemoPrize(int coins);
    // The net's verdict on a fish it touches in the current step; true
    // when it was caught.
    bool judgeNetHit(BaseFishActor* fish, FishNetActorBase* net);
    void checkLaserStep();
    void checkLaserWait();
    void pollAwaitedPanel(float dt);
    void onLaserWaitTextClosed();

    GameSceneBase* m_scene = nullptr;
    bool m_fishFrozen = false;
    int m_catchMode = kOwnRoll;
    bool m_fishStopped = false;
    bool m_targetCaught = false;
    bool m_laserFilling = false;
    bool m_textShowing = false;
    bool m_awardReceived = false;
    bool m_completed = false;
    bool m_inStep23 = false;
    int m_currentStep = -1;
    int m_skipTarget = 0;
    std::deque<int> m_stepQueue;
    engine2d::CCSprite* m_circleHint = nullptr; // retained
    engine2d::CCSprite* m_fingerHint = nullptr; // retained
    engine2d::CCSprite* m_howtoPicture = nullptr; // in the closing board
    engine2d::CCMenu* m_skipMenu = nullptr; // in the root node
    engine2d::CCLayer* m_endPanel = nullptr; // in the root node
    BackKeyLayer* m_keyLayer = nullptr; // in the root node
    bool m_laserWaitShown = false;
    TutorialHintBackLayerBase* m_hintPanel = nullptr; // retained
};
