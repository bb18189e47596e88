// The stage map: the three stages side by side, moved by swipes and two
// arrows. An open stage (or any stage for a player of level 10 or more)
// shows an enter button; a locked one an unlock button, which opens the
// unlock dialog with its gem, coin and store options. Invisible areas on a
// panel show the stage's hints.
//
// It is opened over the main menu by the start menu, and over the game by
// the pause menu. Stages are numbered 1 to 3 and held as the index 0 to 2;
// the player's stage array holds "1" for an open stage.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "game/settings/SettingRanges.h"
#include "game/ui/BackKeyPanel.h"
#include "game/ui/CCAlertView.h"
#include "game/ui/StartMenuLayerBase.h"

namespace engine2d {
class CCMenuItem;
}

class UnLockStageLayer;

class StageSelectLayerBase : public BackKeyPanel<engine2d::CCLayer>, public wrapper::CCAlertViewDelegate {
public:
    static constexpr int kStageCount = SettingRanges::kStageCount;
    static constexpr int kMapTag = 30;
    static constexpr int kMapZ = 8;
    static constexpr int kUnlockDialogTag = 111;
    static constexpr int kUnlockDialogZ = 10;
    static constexpr int kHintZ = 50;
    static constexpr int kTouchPriority = -99;
    // A swipe must go further than this to change the stage.
    static constexpr float kSwipeDistance = 60;
    // The level from which every stage can be entered.
    static constexpr int kOpenAllLevel = 10;
    static constexpr int kGemPrice = 15;
    static constexpr int kCoinPrice = 1000;
    // The tag of the alert that tells of an unlocked stage.
    static constexpr int kUnlockedAlertTag = 1;
    static constexpr float kMoveSeconds = 0.2f;

    // The panel of stage i (1 to 3) on the map, and its button's menu.
    static constexpr int panelTag(int stage) { return stage + 2; }
    static constexpr int buttonMenuTag(int stage) { return 20 * stage + 2; }

    // Becomes the shared stage selection.
    StageSelectLayerBase();
    // Lets the dialog and the pause menu go, drops unused textures and the text frames; the
    // shared stage selection is cleared when it is this one.
    ~StageSelectLayerBase() override;

    // The most recently built stage selection still alive, or null.
    static StageSelectLayerBase* sharedStageSelectLayer();
    // Whether the player may enter the stage (1 to 3): its entry in the
    // stage array is the number 1, or the player is of level 10 or more.
    // A missing or non-numeric entry is locked.
    static bool canEnterStage(int stage);

    bool init() override;

    void keyBackClicked() override;
    engine2d::CCObject* getCCObject() override { return this; }
    void alertViewClickedButtonAtIndex(int index) override;

    StartMenuLayerBase* getStartMenu() const { return m_startMenu; }
    void setStartMenu(StartMenuLayerBase* menu) { m_startMenu = menu; }
    engine2d::CCNode* getPauseMenu() const { return m_pauseMenu; }
    // The pause menu that opened the selection; closing returns to it.
    // Held until the selection goes: a menu taken off the scene meanwhile
    // is not brought back.
    void setPauseMenu(engine2d::CCNode* menu);
    bool isUnlockDialogOpen() const { return m_unlockDialogOpen; }
    void setUnlockDialogOpen(bool open) { m_unlockDialogOpen = open; }
    bool isConfirmationPending() const { return m_confirmationPending; }
    void setConfirmationPending(bool pending) { m_confirmationPending = pending; }
    bool isPayWithGems() const { return m_payWithGems; }
    void setPayWithGems(bool gems) { m_payWithGems = gems; }
    bool isSwipeLocked() const { return m_swipeLocked; }
    void setSwipeLocked(bool locked) { m_swipeLocked = locked; }
    UnLockStageLayer* getUnlockDialog() const { return m_unlockDialog; }
    // Retains the new dialog and releases the old one.
    void setUnlockDialog(UnLockStageLayer* dialog);
    int getCurrentStage() const { return m_currentStage; }
    // The index (0 to 2); the map moves there in 0.2 s.
    void setCurrentStage(int index);

    // The map jumps to stage n (1 to 3); a stage out of range is stage 1.
    void scrollToStage(int n);
    void showPreviousStage(engine2d::CCObject* sender);
    void showNextStage(engine2d::CCObject* sender);
    void updateArrows();

    void showStageHint(engine2d::CCObject* sender);
    void removeStageHint(engine2d::CCObject* sender);

    void onEnterButton(engine2d::CCObject* sender);
    void onUnlockButton(engine2d::CCObject* sender);
    // Opens the unlock dialog of stage n, unless one is open.
    void openUnlockDialog(int n);
    // The dialog's three options. Gems and coins ask for confirmation
    // when the player has enough; the answer is checked again on confirm.
    void unlockWithGems();
    void unlockWithCoins();
    void unlockInStore();
    void onUnlockDialogClosed();
    // The shown stage has just been opened: the notice, its enter button.
    void onStageUnlocked();
    // Puts the enter button in place of stage n's button.
    void refreshStageButton(int n);

    void close(engine2d::CCObject* sender);

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine2d::CCTouch* touch, void* event) override;
    void ccTouchMoved(engine2d::CCTouch* touch, void* event) override;
    void ccTouchEnded(engine2d::CCTouch* touch, void* event) override;

    engine2d::CCLayer* getMap() const { return m_map; }
    engine2d::CCMenuItem* getPreviousArrow() const { return m_previousArrow; }
    engine2d::CCMenuItem* getNextArrow() const { return m_nextArrow; }
    engine2d::CCLayer* getHintPanel() const { return m_hintPanel; }
    bool isEnabled() const { return m_enabled; }

private:
    void buildStageMap();
    void buildArrows();
    // The map's button for stage n: enter or unlock.
    engine2d::CCMenuItem* makeStageButton(int n, bool enter);
    void moveMapToCurrentStage();
    void onClosed();
    void closeNextFrame(float dt);
    // The dialog's menu takes touches again.
    void reopenDialogMenu();
    // Takes the open dialog off the layer.
    void removeUnlockDialog();

    StartMenuLayerBase* m_startMenu = nullptr;
    engine2d::CCNode* m_pauseMenu = nullptr; // retained
    bool m_unlockDialogOpen = false;
    bool m_confirmationPending = false;
    bool m_payWithGems = false;
    bool m_swipeLocked = false;
    UnLockStageLayer* m_unlockDialog = nullptr; // retained
    int m_currentStage = 0;
    engine2d::CCPoint m_touchStart;
    engine2d::CCLayer* m_map = nullptr; // a child
    engine2d::CCMenuItem* m_previousArrow = nullptr;
    engine2d::CCMenuItem* m_nextArrow = nullptr;
    engine2d::CCLayer* m_hintPanel = nullptr; // a child
    bool m_enabled = true;
};
