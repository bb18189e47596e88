// The pause menu over a paused game. In a single-player game ("GUI_PauseMenuLayer.ccb",
// built by the game scene's UI manager) it offers resume, main menu, the
// stage map and options; in the two-player game ("GUI_FightPauseMenu.ccb",
// built by the fight scene) resume, restart and main menu. It bounces away
// before it acts. The stage map it opens brings it back when it closes;
// the options panel it opens resumes the game when it closes.
//
// Leaving for the main menu, the stage map or the options sets the leaving
// mark, which blocks those three until the panel that returns clears it, so
// that a second tap during the bounce does nothing. Leaving in the middle
// of a laser or lightning storm gives back the charge it consumed.
#pragma once

#include <array>

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "game/ui/BackKeyPanel.h"

class GameSceneBase;

class PauseMenuLayerBase : public BackKeyPanel<engine2d::CObject> {
public:
    static constexpr const char* kLayoutFile = "GUI_PauseMenuLayer.ccb";
    static constexpr const char* kFightLayoutFile = "GUI_FightPauseMenu.ccb";
    // The layout's buttons (the back key needs them), its background and
    // the resumed mark; the options take all three away.
    static constexpr int kButtonsTag = 4;
    static constexpr int kBackgroundTag = 81;
    static constexpr int kResumedMarkTag = 123;
    // Button tags: single player, then two players.
    enum Button { kResume = 1, kMainMenu = 2, kStageSelect = 3, kOptions = 4 };
    enum FightButton { kFightResume = 1, kFightRestart = 2, kFightMainMenu = 5 };

    enum Member { kMenuBg, kFightMenuBg, kBackButton, kBackSp, kMemberCount };
    static constexpr std::array<const char*, kMemberCount> kMemberNames
        = { "menuBg", "_fightMenuBg", "m_backButton", "m_backSp" };

    // The creator registered as "PauseMenuLayer" and "PauseMenuLayerBase".
    static engine2d::CCObject* create();
    static void registerClasses();
    // The menu read from the layout, autoreleased; null (with one line) when
    // the layout is refused.
    static PauseMenuLayerBase* createFromLayout(const char* file);

    void registerMemberSetters() override;
    // The layout is read: the window's size and the banner ad.
    void onNodeLoaded() override;
    void onMenuItemClicked(engine2d::CCObject* sender) override;
    // Resumes while the buttons are there.
    void keyBackClicked() override;

    GameSceneBase* getGameScene() const { return m_scene; }
    void setGameScene(GameSceneBase* scene) { m_scene = scene; }
    // The two-player scene names the player who paused; the menu stands as
    // it is.
    void setMenuAngle(float /*degrees*/) { }
    bool isLeaving() const { return m_leaving; }
    void setLeaving(bool leaving) { m_leaving = leaving; }
    engine2d::CCNode* member(Member which) const { return m_members[which]; }

    void resume();
    // The game resumes and the scene takes the menu away.
    void finishResume();
    void restart();
    void goMainMenu();
    void finishMainMenu();
    void goStageSelect();
    void openStageSelect();
    void goOptions();
    void openOptions();
    // The stage map has closed: the menu drops in again.
    void showAgain();
    // The options opened from the menu have closed by the back key: a
    // whole menu takes this one's place (the options took its buttons) and
    // drops in; play stays paused.
    void reopen();
    // While a laser or lightning storm is in hand, the charge becomes the
    // larger of the charge and the one stored when it was raised
    // ("OldLaserNum"), which keeps that larger value.
    void restoreLaserCharge();

private:
    template <int Which> static void storeMember(engine2d::CObject* owner, engine2d::CCNode* node);
    int sceneKind() const;
    // Bounces up and away to the height, then calls the step.
    void bounceAway(float targetY, engine2d::SEL_CallFunc step);

    GameSceneBase* m_scene = nullptr; // not retained: the scene holds the menu
    bool m_leaving = false;
    std::array<engine2d::CCNode*, kMemberCount> m_members {}; // children of the layout
};
