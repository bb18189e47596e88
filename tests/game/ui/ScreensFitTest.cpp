// Every panel, dialog and board the game has, opened as the player opens
// them on the phone and the tablet at both densities: each button that takes
// touches lies inside the screen, its touch area covers its picture, it
// draws something, and no two buttons of one menu share a touch area. The
// prompts of play and the first game's tutorial (its dialogs, skip buttons,
// boxes and closing board) too. Measured from the nodes, without drawing;
// one world (one GL context) per device walks them all.
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCAffineTransform.h"
#include "engine2d/support/CClassFactory.h"
#include "engine2d/support/VisibleRect.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneServices.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "game/tutorial/TutorialStarter.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/CTipBase.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/OptionsLayerBase.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ScoreBarLayerFight.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/ui/StartMenuLayerBase.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/TutorialHintBackLayerBase.h"
#include "game/ui/TutorialHintLayer.h"
#include "game/ui/UnLockStageLayer.h"
#include "tests/game/ui/FitCheck.h"
#include "tests/game/ui/ScreenWalkFixture.h"
#include "tests/support/MenuItems.h"

using namespace engine2d;

namespace {

using velorin_test::findUnder;

class ScreensFitTest : public velorin_test::ScreenWalkTest {
protected:
    // What takes touches on the screen now, as one panel.
    void expectFits(CCNode* root, const std::string& panel, velorin_test::FitAllowance allowed = {})
    {
        const std::vector<std::string> faults = velorin_test::misfits(root, panel, allowed);
        std::ostringstream text;
        for (const std::string& fault : faults) {
            text << "\n  " << fault;
        }
        EXPECT_TRUE(faults.empty()) << GetParam().name << ":" << text.str();
    }

    void mainMenuPanels()
    {
        MainMenuScene* scene = mainMenu();
        ASSERT_NE(startMenu(scene), nullptr);
        expectFits(scene->getCCScene(), "start menu");
        tap(scene, 20);
        expectFits(scene->getCCScene(), "start menu, left side menu open");
        tap(scene, 21);
        expectFits(scene->getCCScene(), "start menu, right side menu open");

        const struct {
            int tag;
            const char* panel;
        } panels[] = { { 7, "options" }, { 6, "how to play" }, { 8, "promotion panel" } };
        for (const auto& panel : panels) {
            scene = mainMenu();
            tap(scene, panel.tag);
            expectFits(scene->getCCScene(), panel.panel);
        }

        // About, over the options it is opened from.
        scene = mainMenu();
        tap(scene, 7);
        OptionsLayerBase* options = findUnder<OptionsLayerBase>(scene->getCCScene());
        ASSERT_NE(options, nullptr);
        velorin_test::pressItem(options, 1);
        seconds(1);
        ASSERT_NE(options->getChildByTag(OptionsLayerBase::kAboutTag), nullptr);
        // Its two hidden controls (the redeem button and the recovery's tap
        // area) draw nothing by design.
        velorin_test::FitAllowance hidden;
        hidden.tapAreas = true;
        expectFits(options->getChildByTag(OptionsLayerBase::kAboutTag), "about", hidden);
    }

    void expectNoCrossings(CCMenu* menu, CCNode* root, const std::string& panel)
    {
        std::ostringstream text;
        for (const std::string& fault : velorin_test::crossings(menu, root, panel)) {
            text << "\n  " << fault;
        }
        EXPECT_TRUE(text.str().empty()) << GetParam().name << ":" << text.str();
    }

    // A box the player reads lies whole on the screen.
    void expectOnScreen(CCNode* box, const std::string& what)
    {
        ASSERT_NE(box, nullptr) << what;
        expectOnScreen(velorin_test::fit::worldEdges(box), what);
    }

    void expectOnScreen(const velorin_test::Edges& drawn, const std::string& what)
    {
        const CCRect visible = VisibleRect::getVisibleRect();
        EXPECT_TRUE(drawn.left >= visible.getMinX() - 1 && drawn.right <= visible.getMaxX() + 1
            && drawn.bottom >= visible.getMinY() - 1 && drawn.top <= visible.getMaxY() + 1)
            << GetParam().name << ": " << what << " " << velorin_test::describe(drawn)
            << " is not on the screen";
    }

    static TutorialSessionController* runningTutorial(GameScene* scene)
    {
        for (CCArray* list : { scene->getRunningControllers(), scene->getAddedControllers() }) {
            for (unsigned i = 0; list && i < list->count(); ++i) {
                if (auto* tutorial = dynamic_cast<TutorialSessionController*>(list->objectAtIndex(i))) {
                    return tutorial;
                }
            }
        }
        return nullptr;
    }

    // A first game's tutorial: its opening dialog (Start, Skip) and the
    // skip confirmation, then the tutorial itself: its skip buttons, clear
    // of the buttons of play, its instruction bar and text boxes, and the
    // closing board with its button.
    void tutorialDialogs()
    {
        TutorialStarter starter;
        GameSceneServices::install(&starter);
        setBoolSetting("TutorialPlayed", false);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(false);
        GameScene* scene = play<GameScene>();
        GameSceneServices::install(&sceneServices);
        ASSERT_NE(scene, nullptr);
        GameSceneUIMgr* ui = scene->getUIMgr();
        seconds(1.5f);
        ASSERT_NE(ui->getTutorialBeginDialog(), nullptr);
        expectFits(ui->getTutorialBeginDialog(), "tutorial's opening dialog");
        expectOnScreen(ui->getTutorialBeginDialog()->getBackground(), "the opening dialog's picture");
        ui->showTutorialSkipConfirm();
        seconds(1);
        ASSERT_NE(ui->getTutorialSkipDialog(), nullptr);
        expectFits(ui->getTutorialSkipDialog(), "tutorial's skip confirmation");
        expectOnScreen(ui->getTutorialSkipDialog()->getBackground(), "the skip confirmation's picture");
        ui->cancelTutorialSkip();

        ui->startTutorial();
        TutorialSessionController* tutorial = runningTutorial(scene);
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(tutorial->getSkipMenu(), nullptr);
        // The skip buttons blink: checked as they have faded in, with the
        // first text box up.
        seconds(1.2f);
        CCNode* music = MusicManagerLayerBred::existingShared();
        ASSERT_NE(music, nullptr);
        music->setVisible(false);
        expectFits(scene->getCCScene(), "tutorial");
        expectNoCrossings(tutorial->getSkipMenu(), scene->getCCScene(), "tutorial's skip buttons");
        ASSERT_NE(tutorial->getHintPanel(), nullptr);
        expectOnScreen(tutorial->getHintPanel()->getBackgroundSprite(), "the instruction bar");
        expectOnScreen(tutorial->getHintPanel()->getTextLabel(), "the instruction's words");
        auto* box = dynamic_cast<TutorialHintLayer*>(
            scene->getCCScene()->getChildByTag(TutorialSessionController::kTextBoxTag));
        ASSERT_NE(box, nullptr);
        expectOnScreen(findUnder<CTipBase>(box), "the text box");
        music->setVisible(true);

        tutorial->jumpToStep(23, true);
        seconds(1);
        ASSERT_NE(tutorial->getEndPanel(), nullptr);
        expectFits(tutorial->getEndPanel(), "tutorial's closing board");
        expectFits(tutorial->getSkipMenu(), "tutorial's skip buttons by the closing board");
        CCSprite* board = findUnder<CCSprite>(tutorial->getEndPanel());
        expectOnScreen(board, "the closing board");
        // What hangs on the board hangs on its picture, on the screen.
        velorin_test::Edges whole;
        bool drawn = false;
        velorin_test::fit::addPicture(board, whole, drawn);
        ASSERT_TRUE(drawn);
        expectOnScreen(whole, "the closing board with its chains");
        setBoolSetting("TutorialPlayed", true);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(true);
    }

    // The prompts of play: the shop when the coins run out, and each new
    // stage as the player's level reaches it.
    void playPrompts(GameScene* scene)
    {
        GameSceneUIMgr* ui = scene->getUIMgr();
        ui->showEnterShopPrompt();
        seconds(1);
        ASSERT_NE(ui->getEnterShopDialog(), nullptr);
        expectFits(ui->getEnterShopDialog(), "enter-shop prompt");
        ui->cancelEnterShop();

        PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
        const int level = player->getLevel();
        for (int newStageLevel : { 5, 10 }) {
            setBoolSetting("beAskTurnScene2", false);
            setBoolSetting("beAskTurnScene3", false);
            player->setLevel(newStageLevel);
            scene->showLevelUpPrompt();
            seconds(1);
            TutorialConfirmLayer* prompt = newStageLevel == 5 ? ui->getStage2Dialog() : ui->getStage3Dialog();
            ASSERT_NE(prompt, nullptr);
            expectFits(prompt, "new-stage prompt at level " + std::to_string(newStageLevel));
            scene->closeNewStagePrompt2();
            scene->closeNewStagePrompt3();
        }
        player->setLevel(level);
        seconds(1);
    }

    // The stage map, each stage's page with the stage hint, and both unlock
    // dialogs. The pages scroll; invisible areas over a page's picture and
    // its map button open the hint.
    void stageMap(StageSelectLayerBase* map, const std::string& from)
    {
        velorin_test::FitAllowance scrolling;
        scrolling.scrolls = true;
        scrolling.tapAreas = true;
        for (int stage = 1; stage <= 3; ++stage) {
            map->scrollToStage(stage);
            seconds(0.5f);
            expectFits(map, from + " stage map, stage " + std::to_string(stage), scrolling);
            map->showStageHint(nullptr);
            expectFits(map, from + " stage hint, stage " + std::to_string(stage), scrolling);
            map->removeStageHint(nullptr);
        }
        for (int stage : { 2, 3 }) {
            map->scrollToStage(stage);
            seconds(0.5f);
            map->openUnlockDialog(stage);
            ASSERT_NE(map->getUnlockDialog(), nullptr);
            expectFits(map->getUnlockDialog(), from + " unlock dialog, stage " + std::to_string(stage));
            map->getUnlockDialog()->keyBackClicked();
            tick();
            tick();
        }
    }
};

TEST_P(ScreensFitTest, EveryPanelDialogAndBoardFits)
{
    mainMenuPanels();

    MainMenuScene* menu = mainMenu();
    tap(menu, 2);
    auto* map = findUnder<StageSelectLayerBase>(menu->getCCScene());
    ASSERT_NE(map, nullptr);
    stageMap(map, "main menu's");

    GameScene* scene = play<GameScene>();
    ASSERT_NE(scene, nullptr);
    ScoreBarLayer* bar = scene->getScoreBar();
    ASSERT_NE(bar, nullptr);
    // The music panel waits left of the screen until its button slides it
    // out: it is checked open.
    CCNode* music = MusicManagerLayerBred::existingShared();
    ASSERT_NE(music, nullptr);
    music->setVisible(false);
    expectFits(scene->getCCScene(), "play");
    // What the player has reads at a glance: the coin counter's digits stand
    // a twentieth of the screen's height or more, as tall on the tablet as
    // the purse they sit in.
    NumberScrollLabel* coins = bar->getMoneyCounter();
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(coins->getChildren(), nullptr);
    ASSERT_GT(coins->getChildren()->count(), 0u);
    auto* digit = static_cast<CCNode*>(coins->getChildren()->objectAtIndex(0));
    const CCRect drawn = CCRectApplyAffineTransform(
        CCRect(0, 0, digit->getContentSize().width, digit->getContentSize().height), digit->nodeToWorldTransform());
    EXPECT_GE(drawn.size.height, VisibleRect::getVisibleRect().size.height / 20) << GetParam().name;
    // How tall a node stands on the screen along its own upright, however
    // it is turned.
    auto standing = [](CCNode* node) {
        const CCAffineTransform t = node->nodeToWorldTransform();
        return node->getContentSize().height * std::hypot(t.c, t.d);
    };
    // The backpack's and the bar's counts a twenty-fifth or more: the
    // phone's 16-point digits, doubled on the tablet.
    auto* backpack = findUnder<CPlayerBackpack>(scene->getCCScene());
    ASSERT_NE(backpack, nullptr);
    for (CCNode* count : { static_cast<CCNode*>(backpack->getGemLabel()),
             static_cast<CCNode*>(backpack->getLaserLabel()), static_cast<CCNode*>(bar->getSuperWeaponLabel()) }) {
        ASSERT_NE(count, nullptr);
        EXPECT_GE(standing(count), VisibleRect::getVisibleRect().size.height / 25) << GetParam().name;
    }
    music->setVisible(true);
    bar->onMusicButton(nullptr);
    seconds(0.7f);
    expectFits(scene->getCCScene(), "play, music panel open");
    bar->onMusicButton(nullptr);
    seconds(0.7f);
    playPrompts(scene);

    scene->pauseGame();
    seconds(1);
    auto* pause = dynamic_cast<PauseMenuLayerBase*>(scene->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag));
    ASSERT_NE(pause, nullptr);
    expectFits(pause, "pause menu");
    velorin_test::pressItem(pause, PauseMenuLayerBase::kStageSelect);
    seconds(1);
    map = findUnder<StageSelectLayerBase>(scene->getCCScene());
    ASSERT_NE(map, nullptr);
    stageMap(map, "pause menu's");

    FightScene* fight = play<FightScene>();
    ASSERT_NE(fight, nullptr);
    expectFits(fight->getCCScene(), "two players");
    // Each player's coins read at a glance too: a twentieth of the screen's
    // height, along the bar turned to its side.
    for (int seat = 0; seat < 2; ++seat) {
        NumberScrollLabel* counter = fight->getScoreBar(seat)->getMoneyCounter();
        ASSERT_NE(counter, nullptr);
        ASSERT_NE(counter->getChildren(), nullptr);
        ASSERT_GT(counter->getChildren()->count(), 0u);
        EXPECT_GE(standing(static_cast<CCNode*>(counter->getChildren()->objectAtIndex(0))),
            VisibleRect::getVisibleRect().size.height / 20)
            << GetParam().name << ", seat " << seat;
    }
    fight->resumeGame();
    ASSERT_NE(fight->getScoreBar(1), nullptr);
    fight->getScoreBar(1)->onPauseButton(nullptr);
    seconds(1);
    ASSERT_NE(fight->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag), nullptr);
    expectFits(fight->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag), "two players' pause menu");

    tutorialDialogs();
}

INSTANTIATE_TEST_SUITE_P(
    Devices, ScreensFitTest, velorin_test::everyScreenDevice(), velorin_test::screenDeviceName);

} // namespace
