// Where the dialogs of play and the tutorial stand, on the phone and the
// tablet at both densities: the tutorial's instruction bar and text box
// clear of the coin counter, and the bar of a chapter gone when the next
// starts; the confirming button of every question on the same side; the
// stage map opened from the pause menu and its unlock dialog in the middle
// of the screen. Measured from the nodes, as the player sees them.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "game/player/PlayerActorBase.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "game/tutorial/TutorialStarter.h"
#include "game/ui/AlertViewLayer.h"
#include "game/ui/CCAlertView.h"
#include "game/ui/CTipBase.h"
#include "game/ui/NumberScrollLabel.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/TutorialHintBackLayerBase.h"
#include "game/ui/TutorialHintLayer.h"
#include "game/ui/UnLockStageLayer.h"
#include "tests/game/ui/FitCheck.h"
#include "tests/game/ui/PlayPanelFixture.h"
#include "tests/game/ui/ScreenDevices.h"
#include "tests/support/MenuItems.h"

using namespace engine2d;
using velorin_test::Edges;
using velorin_test::describe;

namespace {

// Searches depth first: the root is checked first, then each child's subtree in forEachChild
// order. The first match wins, later children are no longer searched, and null comes back when
// nothing matches.
template <typename T> T* findUnder(CCNode* root)
{
    if (auto* found = dynamic_cast<T*>(root)) {
        return found;
    }
    T* found = nullptr;
    velorin_test::fit::forEachChild(root, [&](CCNode* child) {
        if (!found) {
            found = findUnder<T>(child);
        }
    });
    return found;
}

// Two boxes are apart when one lies wholly to a side of the other; touching edges count, for
// example a.right == b.left.
bool apart(const Edges& a, const Edges& b)
{
    return a.right <= b.left || b.right <= a.left || a.top <= b.bottom || b.top <= a.bottom;
}

CCPoint middleOf(const Edges& e) { return CCPoint((e.left + e.right) / 2, (e.bottom + e.top) / 2); }

class DialogPlacesTest : public velorin_test::PlayPanelTest,
                         public ::testing::WithParamInterface<velorin_test::ScreenDevice> {
protected:
    // The fixture is sized from the device's width and height before SetUp switches the director
    // to that screen; TearDown returns the director to the standard screen after the base
    // teardown.
    DialogPlacesTest()
        : PlayPanelTest(GetParam().width(), GetParam().height())
    {
    }

    void SetUp() override
    {
        PlayPanelTest::SetUp();
        velorin_test::showScreenOf(GetParam(), director);
    }

    void TearDown() override
    {
        PlayPanelTest::TearDown();
        velorin_test::showStandardScreen(director);
    }

    // A first game, its tutorial started as its opening dialog's Start
    // starts it.
    TutorialSessionController* tutorialOf(GameScene*& scene)
    {
        TutorialStarter starter;
        GameSceneServices::install(&starter);
        setBoolSetting("TutorialPlayed", false);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(false);
        scene = start<GameScene>();
        GameSceneServices::install(&sceneServices);
        // When no scene starts, the out-parameter is null and so is the result.
        if (!scene) {
            return nullptr;
        }
        seconds(1.5f);
        scene->getUIMgr()->startTutorial();
        // The running controllers are searched before the added ones, and the first tutorial
        // controller found is returned; a null list is skipped.
        for (CCArray* list : { scene->getRunningControllers(), scene->getAddedControllers() }) {
            for (unsigned i = 0; list && i < list->count(); ++i) {
                if (auto* tutorial = dynamic_cast<TutorialSessionController*>(list->objectAtIndex(i))) {
                    return tutorial;
                }
            }
        }
        return nullptr;
    }

    static TutorialHintLayer* textBox(GameScene* scene)
    {
        // Null when nothing carries the tag, or when the tagged node is not a TutorialHintLayer.
        return dynamic_cast<TutorialHintLayer*>(
            scene->getCCScene()->getChildByTag(TutorialSessionController::kTextBoxTag));
    }

    // Where a dialog shows a caption picture, in screen points.
    static float captionX(TutorialConfirmLayer* dialog, const char* caption)
    {
        // The caption name is resolved through the services before the frame lookup.
        const std::string name = PlaySessionServices::shared().resolveResourceName(caption);
        CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
        CCSprite* picture = dialog ? dialog->getBackground() : nullptr;
        float x = -1;
        velorin_test::fit::forEachChild(picture, [&](CCNode* child) {
            auto* sprite = dynamic_cast<CCSprite*>(child);
            // Only direct children of the background at the caption z-order that display the
            // caption's frame count; the last match gives the result.
            if (frame && sprite && child->getZOrder() == TutorialConfirmLayer::kCaptionZ
                && sprite->isFrameDisplayed(frame)) {
                x = picture->convertToWorldSpace(child->getPosition()).x;
            }
        });
        // Stays -1 when the dialog or frame is missing or no child matches; the callers assert a
        // value of zero or more.
        return x;
    }

    // Allows 2 points either way; the vertical check is optional because the stage pages are only
    // checked across.
    void expectCentred(const Edges& drawn, const std::string& what, bool vertically)
    {
        const CCPoint middle = middleOf(drawn);
        const CCPoint centre = VisibleRect::center();
        EXPECT_NEAR(middle.x, centre.x, 2) << GetParam().name << ": " << what << " " << describe(drawn);
        if (vertically) {
            EXPECT_NEAR(middle.y, centre.y, 2) << GetParam().name << ": " << what << " " << describe(drawn);
        }
    }
};

// The bar that repeats the instruction and the text box stand clear of the
// coin counter, which the player watches while he reads.
TEST_P(DialogPlacesTest, TheTutorialsBarAndBoxLeaveTheCoinCounterClear)
{
    GameScene* scene = nullptr;
    TutorialSessionController* tutorial = tutorialOf(scene);
    ASSERT_NE(tutorial, nullptr);
    seconds(1.2f);
    ASSERT_NE(scene->getScoreBar(), nullptr);
    NumberScrollLabel* counter = scene->getScoreBar()->getMoneyCounter();
    ASSERT_NE(counter, nullptr);
    // The counter's digits, cell by cell.
    ASSERT_NE(counter->getChildren(), nullptr);
    // Starts from the first digit's box and widens it to the union of every digit's box.
    Edges coins = velorin_test::fit::worldEdges(static_cast<CCNode*>(counter->getChildren()->objectAtIndex(0)));
    velorin_test::fit::forEachChild(counter, [&](CCNode* digit) {
        const Edges e = velorin_test::fit::worldEdges(digit);
        coins = Edges { std::min(coins.left, e.left), std::min(coins.bottom, e.bottom), std::max(coins.right, e.right),
            std::max(coins.top, e.top) };
    });
    ASSERT_FALSE(coins.empty());

    TutorialHintLayer* box = textBox(scene);
    ASSERT_NE(box, nullptr) << "the first chapter's text";
    CTipBase* tip = findUnder<CTipBase>(box);
    ASSERT_NE(tip, nullptr);
    const Edges boxEdges = velorin_test::fit::worldEdges(tip);
    EXPECT_TRUE(apart(boxEdges, coins)) << GetParam().name << ": the text box " << describe(boxEdges)
                                        << " covers the coin counter " << describe(coins);

    ASSERT_NE(tutorial->getHintPanel(), nullptr);
    ASSERT_NE(tutorial->getHintPanel()->getBackgroundSprite(), nullptr);
    const Edges bar = velorin_test::fit::worldEdges(tutorial->getHintPanel()->getBackgroundSprite());
    EXPECT_TRUE(apart(bar, coins)) << GetParam().name << ": the instruction bar " << describe(bar)
                                   << " covers the coin counter " << describe(coins);
    const Edges words = velorin_test::fit::worldEdges(tutorial->getHintPanel()->getTextLabel());
    // Only the horizontal fit of the words in the bar is checked.
    EXPECT_TRUE(words.left >= bar.left && words.right <= bar.right)
        << GetParam().name << ": the instruction's words " << describe(words) << " leave the bar " << describe(bar);
}

// A skip straight after a chapter's instruction came up: the next
// chapter's text box stands alone, the old instruction gone.
TEST_P(DialogPlacesTest, TheLastChaptersBarIsGoneUnderTheNextBox)
{
    GameScene* scene = nullptr;
    TutorialSessionController* tutorial = tutorialOf(scene);
    ASSERT_NE(tutorial, nullptr);
    seconds(1.2f);
    ASSERT_NE(textBox(scene), nullptr);
    // Closing the first text box moves the tutorial to step 2, and one tick starts that
    // instruction before the skip.
    textBox(scene)->close();
    ASSERT_EQ(tutorial->getCurrentStep(), 2) << "the first chapter's play, its instruction fading in";
    tick();
    tutorial->onSkip(nullptr);
    seconds(1.5f);
    ASSERT_NE(textBox(scene), nullptr) << "the second chapter's text";
    ASSERT_NE(tutorial->getHintPanel(), nullptr);
    // Both the panel and its background must be fully transparent, not merely fading.
    EXPECT_EQ(tutorial->getHintPanel()->getOpacity(), 0) << GetParam().name;
    EXPECT_EQ(tutorial->getHintPanel()->getBackgroundSprite()->getOpacity(), 0) << GetParam().name;
}

// Every question of play has its confirming button left of its cancelling
// one, whichever class draws it.
TEST_P(DialogPlacesTest, EveryQuestionHasItsConfirmingButtonOnTheLeft)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    GameSceneUIMgr* ui = scene->getUIMgr();
    const char* ok = TutorialConfirmLayer::kOkCaption;
    const char* cancel = TutorialConfirmLayer::kCancelCaption;
    // A failed ASSERT inside the lambda only leaves the lambda, so the remaining dialogs are still
    // checked.
    auto expectOrder = [&](TutorialConfirmLayer* dialog, const char* confirm, const std::string& what) {
        ASSERT_NE(dialog, nullptr) << what;
        const float confirmX = captionX(dialog, confirm);
        const float cancelX = captionX(dialog, cancel);
        ASSERT_GE(confirmX, 0) << what;
        ASSERT_GE(cancelX, 0) << what;
        EXPECT_LT(confirmX, cancelX) << GetParam().name << ": " << what;
    };

    ui->showTutorialSkipConfirm();
    expectOrder(ui->getTutorialSkipDialog(), ok, "the tutorial's skip confirmation");
    // Each dialog is closed before the next is shown, so every caption lookup sees only one
    // dialog.
    ui->cancelTutorialSkip();
    ui->showEnterShopPrompt();
    expectOrder(ui->getEnterShopDialog(), ok, "the enter-shop prompt");
    ui->cancelEnterShop();
    // Level 5 with beAskTurnScene2 cleared is set up before showLevelUpPrompt, so that the
    // new-stage dialog is the one checked.
    PlayerActorBase::sharedPlayerActor()->setLevel(5);
    setBoolSetting("beAskTurnScene2", false);
    scene->showLevelUpPrompt();
    expectOrder(ui->getStage2Dialog(), "font_jiesuo_look.png", "the new-stage prompt");
    scene->closeNewStagePrompt2();
    ASSERT_NE(scene->getScoreBar(), nullptr);
    scene->getScoreBar()->onSpecialWeaponButton(nullptr);
    expectOrder(scene->getScoreBar()->getConfirmDialog(), ok, "the laser storage offer");
    scene->getScoreBar()->closeConfirmDialog();

    // The engine-drawn alerts: the first title is the cancel button.
    wrapper::CCAlertView* alert = wrapper::CCAlertView::create("Buy", "", nullptr, { "Cancel", "Confirm" });
    alert->show();
    ASSERT_NE(alert->getDialog(), nullptr);
    // Title 0 is Cancel, so the confirming button, 1, must have its centre left of button 0's.
    EXPECT_LT(alert->getDialog()->buttonCentre(1).x, alert->getDialog()->buttonCentre(0).x) << GetParam().name;
    alert->clickButton(0);
}

// The stage map opened from the pause menu, and its unlock dialog, stand in
// the middle of the screen.
TEST_P(DialogPlacesTest, TheStageMapFromPauseAndItsUnlockDialogAreCentred)
{
    GameScene* scene = start<GameScene>();
    ASSERT_NE(scene, nullptr);
    scene->pauseGame();
    seconds(1);
    // The pause menu is found by its tag after a second; the stage-select item is then pressed,
    // and the test waits for the map.
    auto* pause = dynamic_cast<PauseMenuLayerBase*>(scene->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag));
    ASSERT_NE(pause, nullptr);
    velorin_test::pressItem(pause, PauseMenuLayerBase::kStageSelect);
    seconds(1.5f);
    auto* map = findUnder<StageSelectLayerBase>(scene->getCCScene());
    ASSERT_NE(map, nullptr);
    for (int stage : { 1, 2 }) {
        map->scrollToStage(stage);
        seconds(0.5f);
        // Each stage's page carries the tag stage + 2, so stage 1's page is tag 3.
        CCNode* panel = map->getMap()->getChildByTag(stage + 2);
        ASSERT_NE(panel, nullptr);
        expectCentred(velorin_test::fit::worldEdges(panel), "stage " + std::to_string(stage) + "'s page", false);
    }
    map->openUnlockDialog(2);
    ASSERT_NE(map->getUnlockDialog(), nullptr);
    CCArray* parts = map->getUnlockDialog()->getChildren();
    ASSERT_NE(parts, nullptr);
    // The unlock dialog's first child is taken as its box.
    auto* box = dynamic_cast<CCSprite*>(parts->objectAtIndex(0));
    ASSERT_NE(box, nullptr);
    expectCentred(velorin_test::fit::worldEdges(box), "the unlock dialog", true);
    // Its lines and buttons lie in its box.
    const Edges boxEdges = velorin_test::fit::worldEdges(box);
    // Every menu item must lie wholly inside the box on all four sides.
    velorin_test::fit::forEachChild(map->getUnlockDialog()->getMenu(), [&](CCNode* item) {
        const Edges e = velorin_test::fit::worldEdges(item);
        EXPECT_TRUE(e.left >= boxEdges.left && e.right <= boxEdges.right && e.bottom >= boxEdges.bottom
            && e.top <= boxEdges.top)
            << GetParam().name << ": item " << describe(e) << " leaves the box " << describe(boxEdges);
    });
}

// Every test runs once for each screen device and is named after it.
INSTANTIATE_TEST_SUITE_P(
    Devices, DialogPlacesTest, velorin_test::everyScreenDevice(), velorin_test::screenDeviceName);

} // namespace
