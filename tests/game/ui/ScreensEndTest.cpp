// The run ends with each panel, dialog and board of the game open, on the
// phone and the tablet (at one density: the other shows the same nodes in
// finer art, and doubles the time): the director's end takes the scene
// on show off the stage, every node of it and of the views over it, before
// its dispatchers, scheduler and caches go. No node is left on the stage, no
// panel is left registered for the back key, nothing asserts, and the nodes,
// held here past the end, are destroyed afterwards without reaching into
// what the end let go of (the sanitizers watch that). Each screen is opened
// afresh as the player opens it, then the run ends.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/platform/CCEGLView.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneServices.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "game/tutorial/TutorialStarter.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ScoreBarLayerFight.h"
#include "game/ui/StageSelectLayerBase.h"
#include "tests/game/ui/ScreenWalkFixture.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/MenuItems.h"

using namespace engine2d;

namespace {

using velorin_test::findUnder;

struct Screen {
    const char* name;
    std::function<void()> open;
};

class ScreensEndTest : public velorin_test::ScreenWalkTest {
protected:
    // Every node under the root, itself included.
    static void collect(CCNode* root, std::vector<CCNode*>& nodes)
    {
        if (!root) {
            return;
        }
        nodes.push_back(root);
        velorin_test::fit::forEachChild(root, [&](CCNode* child) { collect(child, nodes); });
    }

    // Ends the run with the screen open, checks that all of it has left the
    // stage, and binds the director again for the next screen.
    void endTheRun(const std::string& screen)
    {
        SCOPED_TRACE(std::string(GetParam().name) + ", " + screen + " open");
        std::vector<CCNode*> nodes;
        collect(director->getRunningScene(), nodes);
        collect(director->getOverlayNode(), nodes);
        ASSERT_FALSE(nodes.empty());
        for (CCNode* node : nodes) {
            node->retain();
        }
        velorin_test::AssertCounter asserts;
        director->endNow();
        unsigned stillShown = 0;
        for (CCNode* node : nodes) {
            stillShown += node->isRunning() ? 1 : 0;
        }
        EXPECT_EQ(stillShown, 0u) << "of " << nodes.size() << " nodes";
        EXPECT_EQ(director->getKeypadDispatcher()->getDelegates()->count(), 0u);
        // The nodes go after the end, as a panel that something else held
        // would: off the stage, they reach for no dispatcher.
        for (CCNode* node : nodes) {
            node->release();
        }
        EXPECT_TRUE(asserts.empty()) << asserts.lastMessage();

        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        // The end purged the class registry the layouts make panels from.
        MainMenuSceneBase::resetProcessState();
        StartMenuLayerBase::registerClasses();
    }

    MainMenuScene* menuWith(int tag)
    {
        MainMenuScene* scene = mainMenu();
        tap(scene, tag);
        return scene;
    }

    StageSelectLayerBase* mapFromMenu()
    {
        MainMenuScene* scene = menuWith(2);
        return findUnder<StageSelectLayerBase>(scene->getCCScene());
    }

    GameScene* paused()
    {
        GameScene* scene = play<GameScene>();
        scene->pauseGame();
        seconds(1);
        return scene;
    }

    StageSelectLayerBase* mapFromPause()
    {
        GameScene* scene = paused();
        auto* pause
            = dynamic_cast<PauseMenuLayerBase*>(scene->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag));
        if (!pause) {
            return nullptr;
        }
        velorin_test::pressItem(pause, PauseMenuLayerBase::kStageSelect);
        seconds(1);
        return findUnder<StageSelectLayerBase>(scene->getCCScene());
    }

    // A first game, its tutorial's opening dialog up.
    GameSceneUIMgr* firstGame()
    {
        setBoolSetting("TutorialPlayed", false);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(false);
        GameSceneServices::install(&tutorialStarter);
        GameScene* scene = play<GameScene>();
        GameSceneServices::install(&sceneServices);
        seconds(1.5f);
        return scene->getUIMgr();
    }

    TutorialSessionController* tutorialRunning()
    {
        GameSceneUIMgr* ui = firstGame();
        ui->startTutorial();
        seconds(1.2f);
        auto* scene = dynamic_cast<GameScene*>(controller()->getScene());
        for (CCArray* list : { scene->getRunningControllers(), scene->getAddedControllers() }) {
            for (unsigned i = 0; list && i < list->count(); ++i) {
                if (auto* tutorial = dynamic_cast<TutorialSessionController*>(list->objectAtIndex(i))) {
                    return tutorial;
                }
            }
        }
        return nullptr;
    }

    std::vector<Screen> screens()
    {
        return {
            { "the start menu", [this] { mainMenu(); } },
            { "the left side menu", [this] { menuWith(20); } },
            { "the right side menu", [this] { menuWith(21); } },
            { "options", [this] { menuWith(7); } },
            { "how to play", [this] { menuWith(6); } },
            { "the promotion panel", [this] { menuWith(8); } },
            { "about",
                [this] {
                    MainMenuScene* scene = menuWith(7);
                    auto* options = findUnder<OptionsLayerBase>(scene->getCCScene());
                    ASSERT_NE(options, nullptr);
                    velorin_test::pressItem(options, 1);
                    seconds(1);
                    ASSERT_NE(options->getChildByTag(OptionsLayerBase::kAboutTag), nullptr);
                } },
            { "the stage map", [this] { ASSERT_NE(mapFromMenu(), nullptr); } },
            { "the stage hint",
                [this] {
                    StageSelectLayerBase* map = mapFromMenu();
                    ASSERT_NE(map, nullptr);
                    map->showStageHint(nullptr);
                } },
            { "the unlock dialog",
                [this] {
                    StageSelectLayerBase* map = mapFromMenu();
                    ASSERT_NE(map, nullptr);
                    map->scrollToStage(2);
                    seconds(0.5f);
                    map->openUnlockDialog(2);
                    ASSERT_NE(map->getUnlockDialog(), nullptr);
                } },
            { "play", [this] { ASSERT_NE(play<GameScene>(), nullptr); } },
            { "the music panel",
                [this] {
                    GameScene* scene = play<GameScene>();
                    ASSERT_NE(scene, nullptr);
                    scene->getScoreBar()->onMusicButton(nullptr);
                    seconds(0.7f);
                } },
            { "the enter-shop prompt",
                [this] {
                    GameScene* scene = play<GameScene>();
                    ASSERT_NE(scene, nullptr);
                    scene->getUIMgr()->showEnterShopPrompt();
                    seconds(1);
                    ASSERT_NE(scene->getUIMgr()->getEnterShopDialog(), nullptr);
                } },
            { "the new-stage prompt",
                [this] {
                    GameScene* scene = play<GameScene>();
                    ASSERT_NE(scene, nullptr);
                    setBoolSetting("beAskTurnScene2", false);
                    PlayerActorBase::sharedPlayerActor()->setLevel(5);
                    scene->showLevelUpPrompt();
                    seconds(1);
                    ASSERT_NE(scene->getUIMgr()->getStage2Dialog(), nullptr);
                } },
            { "the pause menu", [this] { paused(); } },
            { "the pause menu's stage map", [this] { ASSERT_NE(mapFromPause(), nullptr); } },
            { "the pause menu's unlock dialog",
                [this] {
                    StageSelectLayerBase* map = mapFromPause();
                    ASSERT_NE(map, nullptr);
                    map->scrollToStage(3);
                    seconds(0.5f);
                    map->openUnlockDialog(3);
                    ASSERT_NE(map->getUnlockDialog(), nullptr);
                } },
            { "two players", [this] { ASSERT_NE(play<FightScene>(), nullptr); } },
            { "the two players' pause menu",
                [this] {
                    FightScene* fight = play<FightScene>();
                    ASSERT_NE(fight, nullptr);
                    fight->resumeGame();
                    fight->getScoreBar(1)->onPauseButton(nullptr);
                    seconds(1);
                    ASSERT_NE(fight->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag), nullptr);
                } },
            { "the tutorial's opening dialog",
                [this] { ASSERT_NE(firstGame()->getTutorialBeginDialog(), nullptr); } },
            { "the tutorial's skip confirmation",
                [this] {
                    GameSceneUIMgr* ui = firstGame();
                    ui->showTutorialSkipConfirm();
                    seconds(1);
                    ASSERT_NE(ui->getTutorialSkipDialog(), nullptr);
                } },
            { "the tutorial", [this] { ASSERT_NE(tutorialRunning(), nullptr); } },
            { "the tutorial's closing board",
                [this] {
                    TutorialSessionController* tutorial = tutorialRunning();
                    ASSERT_NE(tutorial, nullptr);
                    tutorial->jumpToStep(23, true);
                    seconds(1);
                    ASSERT_NE(tutorial->getEndPanel(), nullptr);
                } },
        };
    }

    TutorialStarter tutorialStarter;
};

TEST_P(ScreensEndTest, TheRunEndsInOrderWhateverIsOpen)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    const int level = player->getLevel();
    for (const Screen& screen : screens()) {
        {
            SCOPED_TRACE(std::string(GetParam().name) + ", opening " + screen.name);
            screen.open();
        }
        endTheRun(screen.name);
        setBoolSetting("TutorialPlayed", true);
        player->setTutorialPlayed(true);
        player->setLevel(level);
    }
}

INSTANTIATE_TEST_SUITE_P(Devices, ScreensEndTest,
    ::testing::Values(velorin_test::ScreenDevice { "phone at scale 1", false, 1 },
        velorin_test::ScreenDevice { "tablet at scale 1", true, 1 }),
    velorin_test::screenDeviceName);

} // namespace
