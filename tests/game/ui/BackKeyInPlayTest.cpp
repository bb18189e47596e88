// The back key, injected through the director's keypad dispatcher, on the
// game's own views over play that do not pause it: the tutorial from the
// wait before its opening dialog to its closing board, and the music panel
// slid out. Each answers the key as its own button does, and the stage is
// never left while one of them is up.
#include <functional>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "game/tutorial/TutorialStarter.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/TutorialHintLayer.h"
#include "tests/game/ui/PlayPanelFixture.h"

using namespace engine2d;

namespace {

class BackKeyInPlayTest : public velorin_test::PlayPanelTest {
protected:
    // A first game: the tutorial's own starter asks whether to play it.
    GameScene* firstGame()
    {
        GameSceneServices::install(&starter);
        setBoolSetting("TutorialPlayed", false);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(false);
        return start<GameScene>();
    }

    bool pressBack() { return director->getKeypadDispatcher()->dispatchBackKey(); }

    // The receiver the key would reach now.
    CCKeypadDelegate* keyOwner() const
    {
        CCKeypadHandler* handler = director->getKeypadDispatcher()->backKeyHandler();
        return handler ? handler->getDelegate() : nullptr;
    }

    // The stage is still the game's shown scene and is not on its way out.
    static bool stillIn(GameScene* scene)
    {
        return GameCtrlBase::sharedGameCtrl()->getScene() == scene && !scene->isLeaving();
    }

    static int mainSessions(GameScene* scene)
    {
        int count = 0;
        for (CCArray* list : { scene->getRunningControllers(), scene->getAddedControllers() }) {
            for (unsigned i = 0; i < list->count(); ++i) {
                auto* controller = dynamic_cast<CCSessionController*>(list->objectAtIndex(i));
                count += controller && controller->isStarted()
                    && controller->getSessionKind() == GameMainSessionController::kKind;
            }
        }
        return count;
    }

    static TutorialHintLayer* textBox(GameScene* scene)
    {
        return dynamic_cast<TutorialHintLayer*>(
            scene->getCCScene()->getChildByTag(TutorialSessionController::kTextBoxTag));
    }

    static bool up(TutorialConfirmLayer* dialog) { return dialog && dialog->getParent() && dialog->isReady(); }

    TutorialStarter starter;
};

} // namespace

TEST_F(BackKeyInPlayTest, InTheTutorialEachViewAnswersTheKeyAsItsButtonAndTheStageStays)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    GameSceneUIMgr* ui = scene->getUIMgr();
    MusicManagerLayerBred* music = MusicManagerLayerBred::sharedMusicManagerLayer();
    TutorialConfirmLayer* opening = ui->getTutorialBeginDialog();
    ASSERT_NE(opening, nullptr);
    ASSERT_FALSE(opening->isReady()) << "the opening dialog waits half a second";

    // Nothing is asked yet: the key answers no question and leaves nothing.
    EXPECT_TRUE(pressBack());
    // Stopped here when it fails: a stage left is let go of.
    ASSERT_TRUE(stillIn(scene));
    seconds(1);
    EXPECT_EQ(ui->getTutorialSkipDialog(), nullptr);
    ASSERT_TRUE(up(opening)) << "the dialog still came, unanswered";

    ui->startTutorial();
    TutorialSessionController* tutorial = TutorialSessionController::runningIn(scene);
    ASSERT_NE(tutorial, nullptr);
    // Read after the scene lets go of it once it ends.
    tutorial->retain();
    seconds(1.2f);
    ASSERT_EQ(tutorial->getCurrentStep(), 1);
    ASSERT_NE(textBox(scene), nullptr);

    // What the key does on each view in turn, as the view's own button: the
    // text box's touch (none for its first 3 s), the music panel's slide
    // back, the skip question's cancel, the closing board's close button;
    // between boxes, the skip question.
    struct Case {
        const char* view;
        std::function<void()> reach;
        std::function<bool()> answered;
    };
    const Case cases[] = {
        { "a text box in its first 3 s", [] {},
            [&] { return textBox(scene) && tutorial->getCurrentStep() == 1 && !scene->isTouchFireEnabled(); } },
        { "a text box after 3 s", [&] { seconds(3); },
            [&] { return !textBox(scene) && tutorial->getCurrentStep() == 2 && scene->isTouchFireEnabled(); } },
        { "the music panel, slid out in the tutorial's play",
            [&] {
                scene->getScoreBar()->onMusicButton(nullptr);
                seconds(1);
            },
            [&] { return !music->isPanelShown() && !ui->getTutorialSkipDialog(); } },
        { "play between the boxes", [&] { seconds(0.5f); },
            [&] { return up(ui->getTutorialSkipDialog()) && tutorial->getCurrentStep() == 2; } },
        { "the skip question", [] {},
            [&] { return !ui->getTutorialSkipDialog() && tutorial->isStarted() && scene->isTutorial(); } },
        { "the closing board", [&] { tutorial->jumpToStep(23, true); },
            [&] { return !tutorial->getEndPanel() && tutorial->getCurrentStep() == 25; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        c.reach();
        EXPECT_TRUE(pressBack());
        ASSERT_TRUE(stillIn(scene));
        seconds(0.5f);
        EXPECT_TRUE(c.answered());
    }

    // The board's close ended the tutorial: the normal rounds follow, and
    // the key is the score bar's again.
    seconds(1);
    EXPECT_FALSE(scene->isTutorial());
    EXPECT_EQ(mainSessions(scene), 1);
    EXPECT_EQ(keyOwner(), scene->getScoreBar());
    tutorial->release();
}

TEST_F(BackKeyInPlayTest, SkippingFromTheKeysQuestionEndsTheRunningTutorialForTheRounds)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    GameSceneUIMgr* ui = scene->getUIMgr();
    ui->startTutorial();
    TutorialSessionController* tutorial = TutorialSessionController::runningIn(scene);
    ASSERT_NE(tutorial, nullptr);
    tutorial->retain();
    tutorial->jumpToStep(5, true);
    pressBack();
    seconds(0.5f);
    ASSERT_TRUE(up(ui->getTutorialSkipDialog()));

    // Its confirming button.
    ui->skipTutorial();
    seconds(1);
    EXPECT_FALSE(tutorial->isStarted());
    EXPECT_EQ(TutorialSessionController::runningIn(scene), nullptr);
    EXPECT_FALSE(scene->isTutorial());
    EXPECT_TRUE(getBoolSetting("TutorialPlayed", false));
    EXPECT_EQ(mainSessions(scene), 1) << "one round session, started once the tutorial stopped";
    EXPECT_EQ(scene->getCCScene()->getChildByTag(TutorialSessionController::kSkipMenuTag), nullptr);
    EXPECT_TRUE(scene->isTouchFireEnabled());
    EXPECT_EQ(keyOwner(), scene->getScoreBar());
    EXPECT_TRUE(stillIn(scene));

    // A question still standing when the tutorial had ended skips nothing
    // more: no second round session.
    ui->showTutorialSkipConfirm();
    seconds(0.5f);
    ui->skipTutorial();
    seconds(0.5f);
    EXPECT_EQ(mainSessions(scene), 1);
    EXPECT_EQ(ui->getTutorialSkipDialog(), nullptr);
    tutorial->release();
}

TEST_F(BackKeyInPlayTest, TheKeySlidesTheMusicPanelBackAndPlayGoesOn)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    MusicManagerLayerBred* music = MusicManagerLayerBred::sharedMusicManagerLayer();
    ASSERT_EQ(keyOwner(), scene->getScoreBar()) << "a hidden panel leaves the key to the screen";

    // Slid out, and still sliding out.
    for (float out : { 1.0f, 0.2f }) {
        SCOPED_TRACE(out);
        scene->getScoreBar()->onMusicButton(nullptr);
        seconds(out);
        ASSERT_FALSE(music->isPanelHidden());
        EXPECT_TRUE(pressBack());
        ASSERT_TRUE(stillIn(scene));
        seconds(1);
        EXPECT_TRUE(music->isPanelHidden());
        EXPECT_FALSE(scene->isPaused());
        EXPECT_EQ(mainSessions(scene), 1);
        EXPECT_EQ(keyOwner(), scene->getScoreBar());
    }
}
