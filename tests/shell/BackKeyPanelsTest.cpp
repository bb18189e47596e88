// The back key on every panel, dialog, board and screen the player opens,
// on the main menu and over play: one injected key closes the panel on top
// (a dialog answers as its cancel button) and only it, and while a panel is
// up the key never ends the run nor leaves the stage.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/support/CClassFactory.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/MainMenuScene.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/GameNoticeLayer.h"
#include "game/ui/HowToPlayLayerBase.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ShopLayerBase.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/ui/StartMenuLayerBase.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/UnLockStageLayer.h"
#include "online/DRLayer.h"
#include "online/DRRewardModel.h"
#include "shell/CCRootViewController.h"
#include "shell/GameCenterScreen.h"
#include "shell/GLViewSubviews.h"
#include "shell/LocalGameCenter.h"
#include "shell/RootViewControllerBase.h"
#include "tests/game/ui/PlayPanelFixture.h"
#include "tests/support/MenuItems.h"

using namespace engine2d;

namespace {

// The start menu's back key on its own ends the run through the purge.
class PurgeCountingShell : public velorin_test::SceneShell {
public:
    void purgeSharedObjects() override { ++purges; }
    int purges = 0;
};

// On the screen: in the tree and visible.
bool up(CCNode* node) { return node && node->getParent() && node->isVisible(); }

// The first node of the class under the root, depth first.
template <typename T> T* findUnder(CCNode* root)
{
    if (auto* found = dynamic_cast<T*>(root)) {
        return found;
    }
    CCArray* children = root ? root->getChildren() : nullptr;
    for (unsigned i = 0; children && i < children->count(); ++i) {
        if (T* found = findUnder<T>(static_cast<CCNode*>(children->objectAtIndex(i)))) {
            return found;
        }
    }
    return nullptr;
}

class BackKeyPanelsTest : public velorin_test::PlayPanelTest {
protected:
    void SetUp() override
    {
        PlayPanelTest::SetUp();
        MainMenuSceneBase::resetProcessState();
        StartMenuLayerBase::registerClasses();
        ShellPort::install(&shell);
        centre = std::make_unique<LocalGameCenter>();
        wrapper::GameCenterManager::install(centre.get());
        centre->authenticateLocalPlayer();
        music = home.path() + "/Music";
        std::filesystem::create_directories(music);
        setenv("XDG_MUSIC_DIR", music.c_str(), 1);
        holder = std::make_unique<CCRootViewController>();
    }

    void TearDown() override
    {
        holder.reset();
        GLViewSubviews::purge();
        CCDirector::sharedDirector()->getTouchDispatcher()->setDispatchEvents(true);
        unsetenv("XDG_MUSIC_DIR");
        wrapper::GameCenterManager::install(nullptr);
        centre.reset();
        ShellPort::install(nullptr);
        MainMenuSceneBase::resetProcessState();
        CClassFactory::purge();
        PlayPanelTest::TearDown();
    }

    static GameCtrlBase* controller()
    {
        if (!GameCtrlBase::sharedGameCtrl()) {
            QNGameController::setSharedGame(new GameCtrl());
        }
        return GameCtrlBase::sharedGameCtrl();
    }

    // A new main menu shown by the game's controller, its launch image gone.
    void showMainMenu()
    {
        auto* scene = new MainMenuScene();
        ASSERT_TRUE(scene->init(""));
        controller()->changeScene(scene);
        scene->release();
        director->mainLoop();
        seconds(1.5f);
        menu = scene;
        stage = nullptr;
    }

    // Stage 1 shown by the game's controller, once it takes input.
    void showStage()
    {
        loadStageTracks(1);
        auto* scene = new GameScene();
        ASSERT_TRUE(scene->initWithStage("Scene_Main", 1));
        controller()->changeScene(scene);
        scene->release();
        director->mainLoop();
        for (int i = 0; i < 120 && scene->isPaused(); ++i) {
            tick();
        }
        stage = scene;
        menu = nullptr;
    }

    CCNode* root() const { return stage ? stage->getCCScene() : menu->getCCScene(); }
    GameSceneUIMgr* ui() const { return stage->getUIMgr(); }

    // A start-menu button as its tap dispatches it.
    void tapMenu(int tag)
    {
        CCNode* item = CCNode::create();
        item->setTag(tag);
        findUnder<StartMenuLayerBase>(root())->onMenuItemClicked(item);
        seconds(1.5f);
    }

    PauseMenuLayerBase* pauseMenu() const
    {
        return dynamic_cast<PauseMenuLayerBase*>(root()->getChildByTag(GameSceneBase::kPauseMenuTag));
    }

    void pauseAndPress(int tag)
    {
        stage->pauseGame();
        seconds(1);
        ASSERT_NE(pauseMenu(), nullptr);
        velorin_test::pressItem(pauseMenu(), tag);
        seconds(1.5f);
    }

    // The pause menu with its buttons, over paused play.
    bool pauseMenuUp() const
    {
        return stage->isPaused() && up(pauseMenu())
            && pauseMenu()->getChildByTag(PauseMenuLayerBase::kButtonsTag);
    }

    PurgeCountingShell shell;
    std::unique_ptr<LocalGameCenter> centre;
    std::unique_ptr<CCRootViewController> holder;
    std::string music;
    MainMenuScene* menu = nullptr;
    GameScene* stage = nullptr;
};

TEST_F(BackKeyPanelsTest, TheKeyClosesOnlyThePanelOnTopAndNeverEndsTheRunOrLeavesTheStage)
{
    struct Panel {
        const char* name;
        bool overPlay;
        std::function<void()> open;
        // The panel on top is up.
        std::function<bool()> shown;
        // What the key must leave as it was: the panel under it, or play.
        std::function<bool()> kept;
    };
    auto nothing = [] { return true; };
    auto playing = [&] { return !stage->isPaused(); };
    auto map = [&] { return findUnder<StageSelectLayerBase>(root()); };
    auto options = [&] { return findUnder<OptionsLayerBase>(root()); };
    auto skipConfirmation = [&] { return up(ui()->getTutorialSkipDialog()); };
    auto openingDialog = [&] { return up(ui()->getTutorialBeginDialog()); };
    const Panel panels[] = {
        { "Trophies", false, [&] { tapMenu(StartMenuLayerBase::kAchievementsTag); },
            [&] { return up(centre->shownScreen()); }, nothing },
        { "Ranking", false, [&] { tapMenu(StartMenuLayerBase::kLeaderboardTag); },
            [&] { return up(centre->shownScreen()); }, nothing },
        { "the Share side menu", false, [&] { tapMenu(StartMenuLayerBase::kLeftMenuTag); },
            [&] { return !findUnder<StartMenuLayerBase>(root())->isLeftMenuClosed(); }, nothing },
        { "the More side menu", false, [&] { tapMenu(StartMenuLayerBase::kRightMenuTag); },
            [&] { return !findUnder<StartMenuLayerBase>(root())->isRightMenuClosed(); }, nothing },
        { "the options", false, [&] { tapMenu(StartMenuLayerBase::kSettingsTag); },
            [&] { return up(options()); }, nothing },
        { "about, over the options", false,
            [&] {
                tapMenu(StartMenuLayerBase::kSettingsTag);
                velorin_test::pressItem(options(), 1);
            },
            [&] { return options() && options()->getChildByTag(OptionsLayerBase::kAboutTag); },
            [&] { return up(options()); } },
        { "how to play", false, [&] { tapMenu(StartMenuLayerBase::kHowToPlayTag); },
            [&] { return up(findUnder<HowToPlayLayerBase>(root())); }, nothing },
        { "the stage map", false, [&] { tapMenu(StartMenuLayerBase::kStageSelectTag); },
            [&] { return up(map()); }, nothing },
        { "the unlock dialog, over the stage map", false,
            [&] {
                tapMenu(StartMenuLayerBase::kStageSelectTag);
                map()->openUnlockDialog(2);
            },
            [&] { return up(map()->getUnlockDialog()); }, [&] { return up(map()); } },

        { "the music picker", true, [&] { holder->viewController()->UserSelectMusicFiles(); },
            [&] { return up(holder->viewController()->modalViewController()); }, playing },
        { "the share panel", true, [&] { ui()->showShareImage(); },
            [&] { return up(root()->getChildByTag(GameSceneUIMgr::kSharePanelTag)); }, playing },
        { "the notice board", true,
            [&] {
                auto* notice = new GameNoticeLayer();
                notice->initNoticeBoard();
                notice->release();
            },
            [&] { return up(root()->getChildByTag(GameNoticeLayer::kBoardTag)); }, playing },
        // Its cancel button is Skip, which asks first.
        { "the tutorial's opening dialog", true,
            [&] {
                stage->setTutorial(true);
                ui()->showTutorialBegin();
            },
            [&] { return openingDialog() && !skipConfirmation(); }, openingDialog },
        { "the tutorial's skip confirmation", true,
            [&] {
                stage->setTutorial(true);
                ui()->showTutorialBegin();
                seconds(1.5f);
                ui()->showTutorialSkipConfirm();
            },
            skipConfirmation, [&] { return openingDialog() && stage->isTutorial(); } },
        { "the daily board", true,
            [&] {
                DRLayer* board = DRLayer::create(std::make_shared<DRRewardModel>());
                root()->addChild(board, GameSceneBase::kPendingBoardZ, GameSceneBase::kPendingBoardTag);
            },
            [&] { return up(root()->getChildByTag(GameSceneBase::kPendingBoardTag)); }, playing },
        { "the pause menu", true, [&] { stage->pauseGame(); }, [&] { return pauseMenuUp(); }, playing },
        { "the stage map, from the pause menu", true,
            [&] { pauseAndPress(PauseMenuLayerBase::kStageSelect); },
            [&] { return up(map()); }, [&] { return pauseMenuUp(); } },
        { "the options, from the pause menu", true, [&] { pauseAndPress(PauseMenuLayerBase::kOptions); },
            [&] { return up(options()); }, [&] { return pauseMenuUp(); } },
        { "the shop", true, [&] { ShopLayerBase::openOver(stage, 0); },
            [&] { return up(findUnder<ShopLayerBase>(root())); }, nothing },
        { "the enter-shop prompt", true, [&] { ui()->showEnterShopPrompt(); },
            [&] { return up(ui()->getEnterShopDialog()); },
            [&] { return !findUnder<ShopLayerBase>(root()); } },
        { "the new-stage prompt", true,
            [&] {
                setBoolSetting("beAskTurnScene2", false);
                PlayerActorBase::sharedPlayerActor()->setLevel(5);
                stage->showLevelUpPrompt();
            },
            [&] { return up(ui()->getStage2Dialog()); }, [&] { return controller()->getScene() == stage; } },
        // A dialog in the play layer, which lies under the score bar's.
        { "the laser storage offer", true,
            [&] {
                setIntegerSetting("k_supperWeaponNum", 0);
                setBoolSetting("k_isBuyedSupperWeaponSave", false);
                stage->getScoreBar()->onSpecialWeaponButton(nullptr);
            },
            [&] { return up(stage->getScoreBar()->getConfirmDialog()); },
            [&] { return !getBoolSetting("k_isBuyedSupperWeaponSave", false); } },
    };
    CCKeypadDispatcher* keys = director->getKeypadDispatcher();
    const int level = PlayerActorBase::sharedPlayerActor()->getLevel();
    for (const Panel& panel : panels) {
        SCOPED_TRACE(panel.name);
        if (panel.overPlay) {
            showStage();
            ASSERT_NE(stage, nullptr);
        } else {
            showMainMenu();
            ASSERT_NE(menu, nullptr);
        }
        GameSceneBase* shown = stage;
        QNScene* scene = controller()->getScene();
        panel.open();
        seconds(1.5f);
        ASSERT_TRUE(panel.shown()) << "the panel did not open";

        EXPECT_TRUE(keys->dispatchBackKey()) << "no panel answered: the run would end";
        seconds(1.5f);
        EXPECT_FALSE(panel.shown()) << "the panel on top is still up";
        EXPECT_TRUE(panel.kept()) << "the key reached past the panel on top";
        EXPECT_EQ(shell.purges, 0) << "the run ends";
        EXPECT_EQ(controller()->getScene(), scene) << "the key left the scene";
        EXPECT_FALSE(shown && shown->isLeaving()) << "the key leaves the stage";
        stage = nullptr;
        menu = nullptr;
        PlayerActorBase::sharedPlayerActor()->setLevel(level);
    }
}

} // namespace
