// The first game's tutorial in a real game scene of stage 1: its opening
// dialog, the text boxes that only close after 3 s, the net rules of its
// chapters, the step that never runs, the skips from chapter to chapter,
// the demo prizes and the award paid once, the fingers at the buttons the
// steps talk about, the boxes and buttons on the phone's screen, and the
// timers that stopping leaves behind (none).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ActorGroups.h"
#include "game/effects/CameraAnimation.h"
#include "game/fish/BaseFishActor.h"
#include "game/fish/SharkActor.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/scenes/GameMainSessionController.h"
#include "game/scenes/GameSceneUIMgr.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/tutorial/TutorialSessionController.h"
#include "game/tutorial/TutorialStarter.h"
#include "game/ui/TutorialHintBackLayerBase.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "game/ui/TutorialHintLayer.h"
#include "game/weapons/WeaponCannonBase.h"
#include "game/weapons/WeaponManager.h"
#include "tests/game/scenes/SceneFixture.h"

using namespace engine2d;

namespace {

// Notes every step it performs.
class RecordingTutorial : public TutorialSessionController {
public:
    std::vector<int> performed;

protected:
    void performStep(int step) override
    {
        performed.push_back(step);
        TutorialSessionController::performStep(step);
    }
};

class TutorialSessionTest : public velorin_test::SceneTest {
protected:
    void SetUp() override
    {
        velorin_test::SceneTest::SetUp();
        GameSceneServices::install(&starter);
        setBoolSetting("TutorialPlayed", false);
        PlayerActorBase::sharedPlayerActor()->setTutorialPlayed(false);
    }

    // A first game's scene with its stage's tracks, its opening dialog up.
    GameScene* firstGame()
    {
        GameScene* scene = play(1);
        loadStageTracks(1);
        return scene;
    }

    // The scene's running controller of the kind, or null.
    static CCSessionController* running(GameScene* scene, int kind)
    {
        for (CCArray* list : { scene->getRunningControllers(), scene->getAddedControllers() }) {
            for (unsigned int i = 0; i < list->count(); ++i) {
                auto* controller = dynamic_cast<CCSessionController*>(list->objectAtIndex(i));
                if (controller && controller->isStarted() && controller->getSessionKind() == kind) {
                    return controller;
                }
            }
        }
        return nullptr;
    }

    // A tutorial started the way the UI manager starts it, that notes its
    // steps (kept alive by the test too).
    RecordingTutorial* startRecording(GameScene* scene)
    {
        auto* tutorial = new RecordingTutorial();
        EXPECT_TRUE(tutorial->setSceneTarget(scene, scene));
        scene->runSessionController(tutorial);
        const CCPoint skip = VisibleRect::rightBottom();
        tutorial->initSteps(201, 200, skip, skip);
        recorded.push_back(tutorial);
        return tutorial;
    }

    void TearDown() override
    {
        for (RecordingTutorial* tutorial : recorded) {
            tutorial->release();
        }
        velorin_test::SceneTest::TearDown();
    }

    void ticks(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            tick();
        }
    }

    // Frames for the seconds on the fixed clock, and a few more: a timer's
    // first frame only starts it.
    static int framesFor(float seconds)
    {
        return static_cast<int>(seconds / static_cast<float>(FrameClock::kRefreshPeriod)) + 3;
    }

    static TutorialHintLayer* textBox(GameScene* scene)
    {
        return dynamic_cast<TutorialHintLayer*>(
            scene->getCCScene()->getChildByTag(TutorialSessionController::kTextBoxTag));
    }

    static void touch(GameScene* scene) { scene->onTouchBeganInGame(nullptr, VisibleRect::center()); }

    // The node's box in the screen's points.
    static CCRect screenBox(CCNode* node)
    {
        const CCRect box = node->boundingBox();
        CCNode* parent = node->getParent();
        const CCPoint corner(box.getMaxX(), box.getMaxY());
        const CCPoint low = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
        const CCPoint high = parent ? parent->convertToWorldSpace(corner) : corner;
        return CCRect(std::min(low.x, high.x), std::min(low.y, high.y), std::abs(high.x - low.x),
            std::abs(high.y - low.y));
    }

    // The area two boxes share (0 when they only touch).
    static float overlap(const CCRect& a, const CCRect& b)
    {
        const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
        const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
        return w > 0 && h > 0 ? w * h : 0;
    }

    static bool inside(const CCRect& inner, const CCRect& outer)
    {
        return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX()
            && inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
    }

    // The amounts the prize pop-ups in the main layer show.
    static std::vector<int> prizePopUps(GameScene* scene)
    {
        std::vector<int> amounts;
        CCArray* children = scene->getMainLayer()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            if (auto* label = dynamic_cast<CCLabelAtlas*>(children->objectAtIndex(i))) {
                amounts.push_back(std::atoi(label->getString()));
            }
        }
        return amounts;
    }

    TutorialStarter starter;
    std::vector<RecordingTutorial*> recorded;
};

TEST_F(TutorialSessionTest, AFirstGameAsksFirstAndStartRunsTheTutorialInPlaceOfTheRounds)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    GameSceneUIMgr* ui = scene->getUIMgr();
    ASSERT_NE(ui->getTutorialBeginDialog(), nullptr);
    EXPECT_TRUE(scene->isTutorial());
    EXPECT_EQ(running(scene, GameMainSessionController::kKind), nullptr);

    ui->startTutorial();
    EXPECT_EQ(ui->getTutorialBeginDialog(), nullptr);
    auto* tutorial
        = dynamic_cast<TutorialSessionController*>(running(scene, TutorialSessionController::kKind));
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getCurrentStep(), 0);
    EXPECT_NE(scene->getCCScene()->getChildByTag(TutorialSessionController::kSkipMenuTag), nullptr);
    ASSERT_NE(tutorial->getHintPanel(), nullptr);
    EXPECT_EQ(tutorial->getHintPanel()->getParent(), scene->getMainLayer());

    // The camera stands still while the tutorial runs.
    CameraAnimation* camera = CameraAnimation::sharedCameraAnimation();
    camera->startShake(4, 10.0f, 5.0f);
    const float shakeClock = camera->getElapsed();
    ticks(framesFor(1.0f));
    EXPECT_EQ(camera->getElapsed(), shakeClock);
    camera->resetShake();
    EXPECT_EQ(tutorial->getCurrentStep(), 1);
    EXPECT_TRUE(scene->isTutorial());
    leave(scene);
}

TEST_F(TutorialSessionTest, TheOpeningDialogSlidesInHalfASecondAfterTheSceneStarts)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    TutorialConfirmLayer* dialog = scene->getUIMgr()->getTutorialBeginDialog();
    ASSERT_NE(dialog, nullptr);
    ticks(framesFor(0.45f) - 3);
    // Waiting, it is in the scene (it holds the back key) with nothing of
    // it seen: no dim, its picture above the screen.
    EXPECT_EQ(dialog->getOpacity(), 0);
    const CCRect picture = screenBox(dialog->getBackground());
    EXPECT_GE(picture.getMinY(), VisibleRect::getVisibleRect().getMaxY());
    const CCPoint waiting = dialog->getBackground()->getPosition();
    ticks(framesFor(0.1f));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_GT(dialog->getOpacity(), 0);
    EXPECT_FALSE(dialog->isReady());
    ticks(framesFor(0.3f));
    EXPECT_TRUE(dialog->isReady());
    EXPECT_LT(dialog->getBackground()->getPosition().y, waiting.y) << "the dialog slid in from above";
    leave(scene);
}

TEST_F(TutorialSessionTest, SkippingFromTheOpeningDialogPlaysTheNormalRounds)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    GameSceneUIMgr* ui = scene->getUIMgr();
    ui->showTutorialSkipConfirm();
    ASSERT_NE(ui->getTutorialSkipDialog(), nullptr);
    ui->cancelTutorialSkip();
    EXPECT_EQ(ui->getTutorialSkipDialog(), nullptr);
    EXPECT_NE(ui->getTutorialBeginDialog(), nullptr);

    ui->showTutorialSkipConfirm();
    ui->skipTutorial();
    EXPECT_TRUE(getBoolSetting("TutorialPlayed", false));
    EXPECT_TRUE(PlayerActorBase::sharedPlayerActor()->getTutorialPlayed());
    EXPECT_FALSE(scene->isTutorial());
    EXPECT_EQ(ui->getTutorialBeginDialog(), nullptr);
    EXPECT_EQ(ui->getTutorialSkipDialog(), nullptr);
    tick();
    EXPECT_NE(running(scene, GameMainSessionController::kKind), nullptr);
    EXPECT_EQ(running(scene, TutorialSessionController::kKind), nullptr);
    leave(scene);
}

TEST_F(TutorialSessionTest, TextBoxesCloseOnlyAfterThreeSecondsAndFishWaitWhileTheyAreUp)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    RecordingTutorial* tutorial = startRecording(scene);
    // Each text step, reached by jumping; the step after it comes when its
    // box is closed (after 15 the laser's first step, 17).
    const std::pair<int, int> steps[] = { { 1, 2 }, { 4, 5 }, { 6, 7 }, { 9, 10 }, { 12, 13 }, { 15, 17 } };
    for (auto [step, next] : steps) {
        SCOPED_TRACE(step);
        tutorial->jumpToStep(step, true);
        ASSERT_EQ(tutorial->getCurrentStep(), step);
        ASSERT_NE(textBox(scene), nullptr);
        EXPECT_TRUE(tutorial->isFishFrozen());
        EXPECT_FALSE(scene->isTouchFireEnabled());

        ticks(framesFor(2.9f) - 3);
        touch(scene);
        EXPECT_NE(textBox(scene), nullptr);
        EXPECT_EQ(tutorial->getCurrentStep(), step);

        ticks(framesFor(0.2f));
        touch(scene);
        EXPECT_EQ(textBox(scene), nullptr);
        EXPECT_EQ(tutorial->getCurrentStep(), next);
        EXPECT_FALSE(tutorial->isFishFrozen());
        EXPECT_TRUE(scene->isTouchFireEnabled());
    }
    leave(scene);
}

TEST_F(TutorialSessionTest, NetsFollowTheChaptersRules)
{
    using T = TutorialSessionController;
    struct Case {
        int step, catchMode, netLevel;
        bool shark;
        int expected;
    };
    const Case cases[] = {
        { 5, T::kAlwaysCaught, 3, false, T::kNeverCaught },
        { 5, T::kAlwaysCaught, 4, false, T::kAlwaysCaught },
        { 7, T::kNeverCaught, 4, false, T::kAlwaysCaught },
        { 7, T::kNeverCaught, 1, true, T::kNeverCaught },
        { 10, T::kNeverCaught, 7, true, T::kNeverCaught },
        { 10, T::kNeverCaught, 1, false, T::kAlwaysCaught },
        { 13, T::kAlwaysCaught, 6, false, T::kOwnRoll },
        { 13, T::kAlwaysCaught, 7, false, T::kAlwaysCaught },
        { 2, T::kAlwaysCaught, 1, false, T::kAlwaysCaught },
        { 17, T::kOwnRoll, 7, true, T::kOwnRoll },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(T::netCatchMode(c.step, c.catchMode, c.netLevel, c.shark), c.expected)
            << "step " << c.step << " net " << c.netLevel << (c.shark ? " shark" : "");
    }
}

TEST_F(TutorialSessionTest, FiveSecondsIntoTheLevelChapterTheCannonAndTheFieldChooseTheNextStep)
{
    struct Case {
        int cannonLevel;
        bool fish;
        int expected;
    };
    // A low cannon gets the level hint; a raised one goes on to its play; an
    // empty field goes straight to the shark chapter.
    const Case cases[] = { { 1, true, 6 }, { 4, true, 7 }, { 1, false, 8 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.cannonLevel << (c.fish ? " with fish" : " empty"));
        setBoolSetting("TutorialPlayed", false);
        GameScene* scene = firstGame();
        ASSERT_NE(scene, nullptr);
        RecordingTutorial* tutorial = startRecording(scene);
        tutorial->jumpToStep(5, true);
        ASSERT_EQ(tutorial->getCurrentStep(), 5);
        if (c.fish) {
            FishGroup::sharedFishGroup()->setEntryPoint(VisibleRect::center());
            FishGroup::sharedFishGroup()->createCentredGroup(22);
            ASSERT_GT(scene->objectsInGroup(ActorGroups::kFish)->count(), 0u);
        }
        scene->getWeaponManager()->changeCannon(c.cannonLevel);
        ticks(framesFor(4.8f));
        EXPECT_EQ(tutorial->getCurrentStep(), 5);
        ticks(framesFor(0.3f));
        EXPECT_EQ(tutorial->getCurrentStep(), c.expected);
        EXPECT_EQ(std::count(tutorial->performed.begin(), tutorial->performed.end(), 6), c.expected == 6 ? 1 : 0);
        leave(scene);
    }
}

TEST_F(TutorialSessionTest, InTheSharkChapterOnlyTheSharkSwimsOnOnceAFishCrossesTheMiddle)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    RecordingTutorial* tutorial = startRecording(scene);
    tutorial->jumpToStep(9, true);
    textBox(scene)->close();
    ASSERT_EQ(tutorial->getCurrentStep(), 10);
    FishGroup::sharedFishGroup()->setEntryPoint(VisibleRect::right());
    FishGroup::sharedFishGroup()->createTrackGroup(23);
    CCArray* fish = scene->objectsInGroup(ActorGroups::kFish);
    BaseFishActor* shark = nullptr;
    BaseFishActor* other = nullptr;
    for (unsigned int i = 0; i < fish->count(); ++i) {
        auto* one = dynamic_cast<BaseFishActor*>(fish->objectAtIndex(i));
        (dynamic_cast<SharkActor*>(one) ? shark : other) = one;
    }
    ASSERT_NE(shark, nullptr);
    ASSERT_NE(other, nullptr);
    // A net never takes the shark here.
    EXPECT_EQ(TutorialSessionController::netCatchMode(10, tutorial->getCatchMode(), 7, true),
        TutorialSessionController::kNeverCaught);

    other->setPosition(CCPoint(VisibleRect::center().x - 40, other->getPosition().y));
    tick();
    const CCPoint otherAt = other->getPosition();
    const CCPoint sharkAt = shark->getPosition();
    ticks(30);
    EXPECT_EQ(other->getPosition().x, otherAt.x);
    EXPECT_EQ(other->getPosition().y, otherAt.y);
    EXPECT_NE(shark->getPosition().x, sharkAt.x);
    EXPECT_EQ(tutorial->getCurrentStep(), 10);
    leave(scene);
}

TEST_F(TutorialSessionTest, TheLaserChapterGoesFromItsFirstShotToTheWaitAndNeverRunsStep18)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    RecordingTutorial* tutorial = startRecording(scene);
    tutorial->jumpToStep(15, true);
    textBox(scene)->close();
    EXPECT_EQ(tutorial->getCurrentStep(), 17);
    // The laser fills to its full charge, is fired (the charge is spent),
    // and the wait step follows.
    tutorial->fillLaser(10.0f);
    const int full = GameSetting::sharedGameSetting()->getLaserEnergyUnit() * scene->getStageCoinMultiplier();
    EXPECT_GE(PlayerActorBase::sharedPlayerActor()->laserCharge().intValue(), full);
    EXPECT_FALSE(tutorial->isLaserFilling());
    tick();
    EXPECT_EQ(tutorial->getCurrentStep(), 17);
    PlayerActorBase::sharedPlayerActor()->setLaserCharge(0);
    tick();
    EXPECT_EQ(tutorial->getCurrentStep(), 19);
    EXPECT_EQ(std::count(tutorial->performed.begin(), tutorial->performed.end(), 18), 0);
    const std::vector<int> tail(tutorial->performed.end() - 3, tutorial->performed.end());
    EXPECT_EQ(tail, (std::vector<int> { 16, 17, 19 }));
    leave(scene);
}

TEST_F(TutorialSessionTest, TheSkipButtonJumpsToTheNextChapterUnlessTheGameIsPaused)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    RecordingTutorial* tutorial = startRecording(scene);
    ticks(framesFor(1.0f));
    ASSERT_NE(textBox(scene), nullptr);

    scene->setPauseFlag(true);
    tutorial->onSkip(nullptr);
    EXPECT_EQ(tutorial->getCurrentStep(), 1);
    scene->setPauseFlag(false);

    // From inside each chapter to the start of the next; the skip clears
    // the text box and the field.
    for (int chapterEnd : { 3, 8, 11, 14, 23, 25 }) {
        SCOPED_TRACE(chapterEnd);
        tutorial->onSkip(nullptr);
        EXPECT_EQ(tutorial->getCurrentStep(), chapterEnd);
        EXPECT_TRUE(scene->isTouchFireEnabled() || chapterEnd == 23);
        if (chapterEnd != 23) {
            EXPECT_EQ(textBox(scene), nullptr);
        }
        ticks(2);
    }
    // The closing board's button ended the last chapter: the tutorial
    // finishes (once the cannon's switch is over) and the normal rounds
    // start.
    ticks(framesFor(2.0f));
    EXPECT_FALSE(tutorial->isStarted());
    EXPECT_FALSE(scene->isTutorial());
    EXPECT_EQ(scene->getCCScene()->getChildByTag(TutorialSessionController::kSkipMenuTag), nullptr);
    tick();
    EXPECT_NE(running(scene, GameMainSessionController::kKind), nullptr);
    leave(scene);
}

TEST_F(TutorialSessionTest, EachChaptersEndShowsItsDemoPrizeInTheFirstTutorialOnly)
{
    const struct {
        int step, coins;
    } cases[] = { { 3, 10 }, { 8, 10 }, { 11, 20 }, { 14, 20 }, { 23, 40 } };
    for (bool awardReceived : { false, true }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(
                testing::Message() << "step " << c.step << (awardReceived ? " after the award" : ""));
            setBoolSetting("TutorialPlayed", false);
            setBoolSetting("TutorialAwardReceived", awardReceived);
            GameScene* scene = firstGame();
            ASSERT_NE(scene, nullptr);
            RecordingTutorial* tutorial = startRecording(scene);
            ASSERT_TRUE(prizePopUps(scene).empty());
            tutorial->jumpToStep(c.step, true);
            ASSERT_EQ(tutorial->getCurrentStep(), c.step);
            const std::vector<int> shown = prizePopUps(scene);
            const unsigned int coins = scene->objectsInGroup(ActorGroups::kGoldPrize)->count();
            if (awardReceived) {
                EXPECT_TRUE(shown.empty());
                EXPECT_EQ(coins, 0u);
            } else {
                // Three pop-ups share the prize, and three coins fly.
                EXPECT_EQ(shown.size(), 3u);
                int total = 0;
                for (int amount : shown) {
                    total += amount;
                }
                EXPECT_EQ(total, c.coins);
                EXPECT_EQ(coins, 3u);
            }
            leave(scene);
        }
    }
    setBoolSetting("TutorialAwardReceived", false);
}

TEST_F(TutorialSessionTest, TheFingersPointAtTheButtonsTheirStepsTalkAbout)
{
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    RecordingTutorial* tutorial = startRecording(scene);
    ASSERT_NE(tutorial->getCircleHint(), nullptr);

    // Step 6 ("raise the cannon's level with these buttons"): on the button
    // that raises it.
    tutorial->jumpToStep(3, true);
    tutorial->jumpToStep(6, true);
    auto* cannon = dynamic_cast<WeaponCannonBase*>(scene->getWeaponManager()->getCurrentWeapon());
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(cannon->getPlusButton(), nullptr);
    EXPECT_TRUE(tutorial->getCircleHint()->isVisible());
    EXPECT_TRUE(screenBox(cannon->getPlusButton()).containsPoint(tutorial->getCircleHint()->getPosition()));

    // The chapter's end takes the finger away; step 9 talks of the fish
    // and the shark on the field.
    tutorial->onSkip(nullptr);
    ASSERT_EQ(tutorial->getCurrentStep(), 8);
    tutorial->jumpToStep(9, false);
    ASSERT_EQ(tutorial->getCurrentStep(), 9);
    EXPECT_FALSE(tutorial->getCircleHint()->isVisible());
    EXPECT_FALSE(tutorial->getFingerHint()->isVisible());

    // The laser chapter: on the Laser button, once the charge is full.
    tutorial->jumpToStep(15, true);
    textBox(scene)->close();
    ASSERT_EQ(tutorial->getCurrentStep(), 17);
    tutorial->fillLaser(10.0f);
    tick();
    CCMenu* laser = scene->getScoreBar()->getSpecialWeaponMenu();
    ASSERT_NE(laser, nullptr);
    auto* laserButton = static_cast<CCNode*>(laser->getChildren()->objectAtIndex(0));
    EXPECT_TRUE(tutorial->getCircleHint()->isVisible());
    EXPECT_TRUE(screenBox(laserButton).containsPoint(tutorial->getCircleHint()->getPosition()))
        << "the Laser button, not the coin counter";
    leave(scene);
}

TEST_F(TutorialSessionTest, TheInstructionBarSkipButtonsAndClosingBoardFitThePhone)
{
    // The phone's "-hd" art at two pixels a point, as the game draws it.
    director->setContentScaleFactor(2.0f);
    GameScene* scene = firstGame();
    ASSERT_NE(scene, nullptr);
    scene->getUIMgr()->startTutorial();
    auto* tutorial
        = dynamic_cast<TutorialSessionController*>(running(scene, TutorialSessionController::kKind));
    ASSERT_NE(tutorial, nullptr);
    const CCRect screen = VisibleRect::getVisibleRect();

    // The instruction's words lie on its bar.
    TutorialHintBackLayerBase* panel = tutorial->getHintPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getBackgroundSprite(), nullptr);
    ASSERT_NE(panel->getTextLabel(), nullptr);
    const CCRect bar = screenBox(panel->getBackgroundSprite());
    EXPECT_TRUE(inside(screenBox(panel->getTextLabel()), bar));
    EXPECT_TRUE(inside(bar, screen));

    // The two halves of the skip button stand side by side, on the screen,
    // clear of the Laser button.
    scene->getScoreBar()->buildSpecialWeaponButtons();
    CCMenu* laser = scene->getScoreBar()->getSpecialWeaponMenu();
    ASSERT_NE(laser, nullptr);
    const CCRect laserButton = screenBox(static_cast<CCNode*>(laser->getChildren()->objectAtIndex(0)));
    std::vector<CCRect> halves;
    CCArray* items = tutorial->getSkipMenu()->getChildren();
    for (unsigned int i = 0; i < items->count(); ++i) {
        auto* item = static_cast<CCNode*>(items->objectAtIndex(i));
        if (item->isVisible()) {
            halves.push_back(screenBox(item));
        }
    }
    ASSERT_EQ(halves.size(), 2u);
    for (const CCRect& half : halves) {
            EXPECT_TRUE(inside(half, screen));
        EXPECT_EQ(overlap(half, laserButton), 0) << "a skip button on the Laser button";
    }
    EXPECT_LE(overlap(halves[0], halves[1]), 0.5f) << "the halves overlap";

    // The closing board and its button are whole on the screen.
    tutorial->jumpToStep(23, true);
    ASSERT_NE(tutorial->getEndPanel(), nullptr);
    CCNode* board = nullptr;
    CCNode* button = nullptr;
    CCArray* parts = tutorial->getEndPanel()->getChildren();
    for (unsigned int i = 0; i < parts->count(); ++i) {
        auto* part = static_cast<CCNode*>(parts->objectAtIndex(i));
        if (auto* menu = dynamic_cast<CCMenu*>(part)) {
            button = static_cast<CCNode*>(menu->getChildren()->objectAtIndex(0));
        } else {
            board = part;
        }
    }
    ASSERT_NE(board, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(inside(screenBox(board), screen));
    EXPECT_TRUE(inside(screenBox(button), screen));
    leave(scene);
    director->setContentScaleFactor(1.0f);
}

TEST_F(TutorialSessionTest, TheAwardIsPaidOnceEverAndTheRecordComesBackAsItWas)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    int storedCoins = 0;
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        setBoolSetting("TutorialPlayed", false);
        player->setTutorialPlayed(false);
        GameScene* scene = firstGame();
        ASSERT_NE(scene, nullptr);
        if (game == 0) {
            storedCoins = player->money().intValue();
        }
        const long long granted = player->coinsMovedBy(PlayerActorBase::CoinSource::Grant);
        RecordingTutorial* tutorial = startRecording(scene);
        // Coins the tutorial's own play moved do not stay.
        player->changeCoins(PlayerActorBase::CoinSource::Catch, 500);
        tutorial->jumpToStep(25, true);
        ticks(framesFor(2.0f));
        ASSERT_FALSE(tutorial->isStarted());
        EXPECT_TRUE(getBoolSetting("TutorialAwardReceived", false));
        EXPECT_TRUE(getBoolSetting("TutorialPlayed", false));
        EXPECT_TRUE(player->getTutorialPlayed());
        EXPECT_EQ(player->money().intValue(), storedCoins + TutorialSessionController::kAward);
        EXPECT_EQ(player->coinsMovedBy(PlayerActorBase::CoinSource::Grant) - granted,
            game == 0 ? TutorialSessionController::kAward : 0);
        leave(scene);
    }
}

// "Skip the tutorial?" is asked by the opening dialog's skip button and by
// the back key while the tutorial runs: either way the tutorial ends as its
// end ends it, played and with the award paid once ever, kept in the store
// at once.
TEST_F(TutorialSessionTest, BothSkipsCompleteTheTutorialWithTheSameAward)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    for (bool fromTheTutorial : { false, true }) {
        SCOPED_TRACE(fromTheTutorial ? "the back key in the tutorial" : "the opening dialog");
        setBoolSetting("TutorialPlayed", false);
        setBoolSetting("TutorialAwardReceived", false);
        player->setTutorialPlayed(false);
        GameScene* scene = firstGame();
        ASSERT_NE(scene, nullptr);
        const int coins = player->money().intValue();
        GameSceneUIMgr* ui = scene->getUIMgr();
        if (fromTheTutorial) {
            // In play, before the first text box (which takes the key itself).
            ui->startTutorial();
            ticks(framesFor(0.5f));
            ASSERT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
        } else {
            ui->showTutorialSkipConfirm();
        }
        ASSERT_NE(ui->getTutorialSkipDialog(), nullptr);
        ui->skipTutorial();
        ticks(framesFor(1.0f));
        EXPECT_EQ(running(scene, TutorialSessionController::kKind), nullptr);
        EXPECT_TRUE(getBoolSetting("TutorialPlayed", false));
        EXPECT_TRUE(getBoolSetting("TutorialAwardReceived", false));
        EXPECT_EQ(player->money().intValue(), coins + TutorialSessionController::kAward);
        EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().verifiedMoney(),
            coins + TutorialSessionController::kAward);
        leave(scene);
    }
    setBoolSetting("TutorialAwardReceived", false);
}

// The record is marked as in the tutorial from its first step until the
// tutorial stops, finished or stopped mid-step. A record written during the
// tutorial (as a purchase writes it) carries the mark; finishing reloads
// that record, and the mark still goes.
TEST_F(TutorialSessionTest, TheRecordIsMarkedInTheTutorialUntilItStops)
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    for (bool finished : { true, false }) {
        SCOPED_TRACE(finished ? "finished" : "stopped");
        setBoolSetting("TutorialPlayed", false);
        player->setTutorialPlayed(false);
        GameScene* scene = firstGame();
        ASSERT_NE(scene, nullptr);
        EXPECT_FALSE(player->isInTutorial());
        RecordingTutorial* tutorial = startRecording(scene);
        EXPECT_TRUE(player->isInTutorial());
        tutorial->jumpToStep(5, true);
        ASSERT_TRUE(player->writePlayerRecord());
        EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("inTutorial"), 1);
        if (finished) {
            tutorial->jumpToStep(25, true);
            ticks(framesFor(2.0f));
        } else {
            tutorial->stop();
        }
        EXPECT_FALSE(tutorial->isStarted());
        EXPECT_FALSE(player->isInTutorial());
        ASSERT_TRUE(player->writePlayerRecord());
        EXPECT_EQ(PlayerEntity_Wrapper::sharedPlayerEntity()->record().integer("inTutorial"), 0);
        leave(scene);
    }
}

TEST_F(TutorialSessionTest, StoppingOrLeavingMidStepLeavesNoTimerBehind)
{
    struct Case {
        int step;
        bool leaveScene;
    };
    // Step 0 waits 1 s, step 5 checks the fish at 5 s, step 15 fills the
    // laser every 0.1 s, step 20 polls after 5 s.
    const Case cases[] = { { 0, false }, { 5, false }, { 15, true }, { 20, true }, { 0, true } };
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << (c.leaveScene ? " leaving" : " stopped"));
        setBoolSetting("TutorialPlayed", false);
        player->setTutorialPlayed(false);
        GameScene* scene = firstGame();
        ASSERT_NE(scene, nullptr);
        RecordingTutorial* tutorial = startRecording(scene);
        if (c.step > 0) {
            tutorial->jumpToStep(c.step, true);
        }
        ASSERT_EQ(tutorial->getCurrentStep(), c.step);
        const std::size_t performed = tutorial->performed.size();
        if (c.leaveScene) {
            leave(scene);
        } else {
            tutorial->stop();
        }
        const int charge = player->laserCharge().intValue();
        ticks(framesFor(6.0f));
        EXPECT_EQ(tutorial->performed.size(), performed);
        EXPECT_EQ(player->laserCharge().intValue(), charge);
        if (!c.leaveScene) {
            leave(scene);
        }
    }
}

} // namespace
