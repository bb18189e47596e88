// The first game's tutorial as a player ends it and the run ends soon after:
// what the tutorial paid and marked is in the stores the next launch reads,
// and the state line of the run tells what was saved apart from what play
// shows.
#include <string>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "game/GameStateSummary.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/GamePreference.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "shell/LinkedLibraries.h"
#include "shell/ShellLibraries.h"
#include "tests/shell/LaunchedApplication.h"

namespace {

class TutorialEndTest : public velorin_test::LaunchedApplicationTest {
protected:
    void SetUp() override
    {
        LaunchedApplicationTest::SetUp();
        ShellLibraries::install(&libraries);
        launch();
    }

    void TearDown() override
    {
        application.reset();
        ShellLibraries::install(nullptr);
        engine2d::CCUserDefault::purgeSharedUserDefault();
        GamePreference::purgeSharedGamePreference();
        LaunchedApplicationTest::TearDown();
    }

    void seconds(float total)
    {
        for (int i = 0; i < static_cast<int>(total * 60) + 1; ++i) {
            tick();
        }
    }

    // Stage 1 shown by the game's controller, as Play shows it.
    GameScene* enterStage()
    {
        loadStageTracks(1);
        auto* stage = new GameScene();
        EXPECT_TRUE(stage->initWithStage("Scene_Main", 1));
        GameCtrlBase::sharedGameCtrl()->changeScene(stage);
        stage->release();
        director->mainLoop();
        return stage;
    }

    LinkedLibraries libraries;
};

// Play, Start, then each chapter skipped by the corner button; the run ends
// with the closing board up, or right after its button closed it (before the
// tutorial's end has run, as while a weapon switch holds it).
TEST_F(TutorialEndTest, TheAwardAndTheMarkAreKeptWhenTheRunEndsAtTheClosingBoard)
{
    const struct {
        const char* when;
        int skips;
    } cases[] = { { "the closing board up", 5 }, { "just after the board closed", 6 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        setBoolSetting("TutorialPlayed", false);
        setBoolSetting("TutorialAwardReceived", false);
        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        player->setTutorialPlayed(false);
        const int start = player->money().intValue();
        GameScene* stage = enterStage();
        ASSERT_TRUE(stage->isTutorial());
        stage->getUIMgr()->startTutorial();
        TutorialSessionController* tutorial = TutorialSessionController::runningIn(stage);
        ASSERT_NE(tutorial, nullptr);
        for (int i = 0; i < c.skips; ++i) {
            tutorial->onSkip(nullptr);
            if (i == 0) {
                // The first chapter's demo prize shows on the counter; the
                // store keeps what the tutorial started with.
                ASSERT_NE(player->money().intValue(), start);
                const std::string state = GameStateSummary::line();
                EXPECT_NE(state.find(" coins=" + std::to_string(player->money().intValue()) + " "),
                    std::string::npos)
                    << state;
                EXPECT_NE(state.find(" saved=" + std::to_string(start)), std::string::npos) << state;
            }
            if (i + 1 < c.skips) {
                seconds(0.2f);
            }
        }
        ASSERT_TRUE(tutorial->isStarted());
        ASSERT_NE(tutorial->getEndPanel() != nullptr, c.skips == 6);
        const int award = TutorialSessionController::kAward;
        EXPECT_EQ(player->money().intValue(), start + award);
        const std::string state = GameStateSummary::line();
        EXPECT_NE(state.find(" saved=" + std::to_string(start + award)), std::string::npos) << state;

        relaunch();
        player = PlayerActorBase::sharedPlayerActor();
        player->loadPlayer();
        EXPECT_EQ(player->money().intValue(), start + award);
        EXPECT_TRUE(getBoolSetting("TutorialPlayed", false));
        EXPECT_TRUE(getBoolSetting("TutorialAwardReceived", false));
        EXPECT_FALSE(player->isInTutorial());
        EXPECT_FALSE(enterStage()->isTutorial()) << "the next Play starts the tutorial again";
        relaunch();
    }
}

} // namespace
