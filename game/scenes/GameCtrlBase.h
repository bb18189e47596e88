// The game's controller, installed as the shared game controller at launch:
// it holds the current framework scene and moves the game between screens.
// A stage or the two-player game is entered through a loading scene over
// its resource list; once that is loaded the controller, as the loading
// scene's delegate, makes the play scene current.
//
// Its play state is the one field the weapons, the fish and the pause menu
// read: 0 in the main menu, 2 while a play scene runs, other values set by
// the pause menu.
#pragma once

#include <vector>

#include "framework/QNGameController.h"
#include "game/scenes/LoadingDelegate.h"
#include "game/scenes/ResourceEntry.h"

class MainMenuSceneBase;
class QNScene;

class GameCtrlBase : public QNGameController, public LoadingDelegate {
public:
    // What enterNextScene starts.
    static constexpr int kMainMenuTarget = 0;
    static constexpr int kGameSceneTarget = 1;
    static constexpr int kFightSceneTarget = 2;
    // Play states.
    static constexpr int kInMenu = 0;
    static constexpr int kInPlay = 2;
    static constexpr int kPauseMenuShown = 3;

    GameCtrlBase() = default;

    // The installed controller when it is the game's, else null.
    static GameCtrlBase* sharedGameCtrl();

    // The first screen: the logo, which leads to the main menu.
    void run() override;
    // Going to the background while the game scene plays: its preferences
    // are read back and saved.
    virtual void onEnterBackground();
    virtual void showMainMenu();
    virtual void showMainMenuWithStageSelect();
    // The loading scene's list is loaded: the target scene is entered.
    void enterNextScene() override;

    // Makes a scene current: the old one is unbound and let go of, the new
    // one is bound and replaces the director's running scene. The current
    // scene again, or null, changes nothing more.
    void changeScene(QNScene* scene);
    // A stage through the loading scene: the common list, the tutorial's
    // addition before the tutorial was played (stages 1 and 2), the
    // stage's list.
    void startGame(int stage);
    // The two-player game through the loading scene, on the fight list.
    void startFightGame(int stage);
    // A daily-reward board waiting over the game scene goes, and the pause
    // it holds with it.
    void removeModalPanel();

    int getPlayState() const { return m_playState; }
    void setPlayState(int state) { m_playState = state; }
    int getStage() const { return m_stage; }
    int getFightStage() const { return m_fightStage; }
    int getNextSceneTarget() const { return m_nextSceneTarget; }

    // The loading lists, copied from their constant tables.
    static std::vector<ResourceEntry> stageResources(int stage, bool tutorialPlayed);
    static std::vector<ResourceEntry> fightResources();

private:
    // Play state 0 and a new main menu made current; the menu, which the
    // controller holds as its scene.
    MainMenuSceneBase* showMenuScene();
    void startGameScene();
    void startFightScene();
    // A loading scene over the list, handing over to this controller,
    // becomes the director's scene.
    void showLoadingScene(const std::vector<ResourceEntry>& entries);

    int m_playState = kInMenu;
    int m_stage = 1;
    int m_fightStage = 1;
    int m_nextSceneTarget = kMainMenuTarget;
};
