// The back key on every view of the game's catalogue that the key closes,
// in the launched application (its ports, libraries and root view
// controller as a run has them): each view is opened where it opens, by
// the call its own button or flow makes; one injected key, heard by the
// receiver the catalogue names, closes the view on top (a dialog answers as
// its cancel button) and only it, and while a view is up the key never ends
// the run nor leaves the stage.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/base_nodes/NodeChildren.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/platform/linux/InputPump.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/scenes/FightScene.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/StageTracks.h"
#include "game/settings/GamePreference.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/BaseBoardLayer.h"
#include "game/ui/GameOverLayerBase.h"
#include "game/ui/PauseMenuLayerBase.h"
#include "game/ui/StageSelectLayerBase.h"
#include "game/ui/StartMenuLayerBase.h"
#include "online/weibo/ShareToSina.h"
#include "online/weibo/WBGameApiManager.h"
#include "online/weibo/WBGameCenterManager.h"
#include "sdk/ads/TMAdEvent.h"
#include "sdk/ads/TMCreateAdView.h"
#include "sdk/ads/TMWebPanel.h"
#include "shell/AppDelegateBase.h"
#include "shell/GLViewSubviews.h"
#include "shell/LinkedLibraries.h"
#include "shell/ShellLibraries.h"
#include "shell/ViewCatalogue.h"
#include "shell/ViewOpener.h"
#include "tests/shell/LaunchedApplication.h"
#include "tests/support/MenuItems.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class BackKeyPanelsTest : public velorin_test::LaunchedApplicationTest {
protected:
    void SetUp() override
    {
        LaunchedApplicationTest::SetUp();
        // Every server refused at once, and a network to share through.
        for (const char* server : { "GameServer", "RewardHost", "StatisticsServer", "AdServer", "SwitchingServer",
                 "AccountServer", "CrossPromotionServer", "WeiboGameHost", "WeiboApiHost" }) {
            setenv((std::string("VELORIN_SETTING_") + server).c_str(), "http://127.0.0.1:9", 1);
        }
        setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
        ShellLibraries::install(&libraries);
        launch();
    }

    // A run ended leaves the main menu's state of the process, and the
    // Weibo client's login under way. The rate prompt comes up at a start
    // once the game has been started a few times with coins in hand (the
    // tutorial's award is enough): the walks start the game on one home
    // a hundred times, so each start counts as one of the first, and the
    // prompt is up only where the catalogue opens it.
    void forgetWhatTheProcessKept() override
    {
        MainMenuSceneBase::resetProcessState();
        ShareToSina::purgeSharedToSina();
        WBGameApiManager::purgeSharedInstance();
        WBGameCenterManager::purgeSharedInstance();
        GamePreference* preference = GamePreference::sharedGamePreference();
        preference->setStartupCount(0);
        preference->save();
        GamePreference::purgeSharedGamePreference();
    }

    void TearDown() override
    {
        application.reset();
        InputPump::reset();
        ShellLibraries::install(nullptr);
        CCUserDefault::purgeSharedUserDefault();
        GamePreference::purgeSharedGamePreference();
        unsetenv("VELORIN_SETTING_NetworkStatus");
        for (const char* server : { "GameServer", "RewardHost", "StatisticsServer", "AdServer", "SwitchingServer",
                 "AccountServer", "CrossPromotionServer", "WeiboGameHost", "WeiboApiHost" }) {
            unsetenv((std::string("VELORIN_SETTING_") + server).c_str());
        }
        LaunchedApplicationTest::TearDown();
    }

    void seconds(float total)
    {
        for (int i = 0; i < static_cast<int>(total * 60) + 1; ++i) {
            tick();
        }
    }

    // The view's place shown by the game's controller, as the loading
    // scene shows it: a new main menu, stage 1 or a two-player round of it.
    // The opener puts away the day's board the first stage of the day
    // shows.
    void enter(CatalogueView::Place place)
    {
        GameCtrlBase* game = GameCtrlBase::sharedGameCtrl();
        ASSERT_NE(game, nullptr);
        QNScene* scene = nullptr;
        if (place == CatalogueView::kStage) {
            loadStageTracks(1);
            auto* stage = new GameScene();
            ASSERT_TRUE(stage->initWithStage("Scene_Main", 1));
            scene = stage;
        } else if (place == CatalogueView::kTwoPlayers) {
            loadStageTracks(1);
            auto* round = new FightScene();
            ASSERT_TRUE(round->initWithStage("Scene_Main", 1));
            scene = round;
        } else {
            auto* menu = new MainMenuScene();
            ASSERT_TRUE(menu->init(""));
            scene = menu;
        }
        game->changeScene(scene);
        scene->release();
        director->mainLoop();
    }

    // Opens the view where it opens, presses the key once and checks what
    // it closed and what it left.
    // The view's place entered and the view opened on it, as the harness's
    // --open does.
    bool open(const CatalogueView& view)
    {
        enter(view.place);
        ViewOpener* opener = new ViewOpener(view);
        for (int i = 0; i < 60 * 30 && opener->state() == ViewOpener::kWaiting; ++i) {
            tick();
        }
        const bool opened = opener->state() == ViewOpener::kOpened;
        opener->stop();
        opener->release();
        return opened;
    }

    void walk(const CatalogueView& view)
    {
        ASSERT_TRUE(open(view)) << view.name << " did not open";
        // Dialogs take the key once they have slid in.
        seconds(1.5f);
        ASSERT_TRUE(view.isOpen()) << view.name << " did not stay up";
        QNScene* scene = GameCtrlBase::sharedGameCtrl()->getScene();
        auto* stage = dynamic_cast<GameSceneBase*>(scene);

        const std::string receiver = receiverOfTheKey();
        EXPECT_EQ(receiver, view.receiver) << "the catalogue names another receiver of the key on " << view.name;
        EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey())
            << "no view answered the key on " << view.name << ": the run would end";
        seconds(1.5f);
        EXPECT_FALSE(view.isOpen()) << view.name << " is still up after the key, which " << receiver << " heard";
        EXPECT_TRUE(view.afterKey()) << "the key on " << view.name << " reached past it";
        ASSERT_NE(PlayerActorBase::existingPlayerActor(), nullptr) << "the key on " << view.name << " ended the run";
        ASSERT_EQ(GameCtrlBase::sharedGameCtrl()->getScene(), scene) << "the key on " << view.name << " left the scene";
        EXPECT_FALSE(stage && stage->isLeaving()) << "the key on " << view.name << " leaves the stage";
    }

    // A view kept under the one the key closed (the account form under its
    // alert) stays over the GL view whatever scene comes: the next view
    // starts without it, closed by the key as the player would close it.
    void closeWhatIsLeftOverTheGLView()
    {
        CCKeypadDispatcher* keys = director->getKeypadDispatcher();
        for (int i = 0; i < 8; ++i) {
            CCKeypadHandler* next = keys->backKeyHandler();
            CCNode* node = next ? dynamic_cast<CCNode*>(next->getDelegate()) : nullptr;
            while (node && node != director->getOverlayNode() && node->isVisible()) {
                node = node->getParent();
            }
            if (!node || node != director->getOverlayNode()) {
                return;
            }
            keys->dispatchBackKey();
            seconds(1.5f);
        }
    }

    // The class whose keyBackClicked the key reaches now, as the
    // catalogue names it: the function the receiver's table holds for the
    // key, named by its symbol (exported for these tests, tests/CMakeLists.txt),
    // so a class that only inherits its answer is not taken for the one
    // that gives it.
    std::string receiverOfTheKey() const
    {
        CCKeypadHandler* handler = director->getKeypadDispatcher()->backKeyHandler();
        if (!handler || !handler->getDelegate()) {
            return "nobody";
        }
        // A pointer to a virtual member holds one more than the offset of
        // its entry in the table (the C++ ABI of this platform).
        auto member = &CCKeypadDelegate::keyBackClicked;
        std::uintptr_t entry = 0;
        std::memcpy(&entry, &member, sizeof entry);
        void* const* table = *reinterpret_cast<void* const* const*>(handler->getDelegate());
        void* function = table[(entry - 1) / sizeof(void*)];
        Dl_info symbol {};
        if (!dladdr(function, &symbol) || !symbol.dli_sname || symbol.dli_saddr != function) {
            return "a function without its symbol";
        }
        int status = 0;
        char* readable = abi::__cxa_demangle(symbol.dli_sname, nullptr, nullptr, &status);
        std::string name = status == 0 && readable ? readable : symbol.dli_sname;
        std::free(readable);
        // The entry for a second base is a thunk to the class's own.
        for (const std::string thunk : { "non-virtual thunk to ", "virtual thunk to " }) {
            if (name.rfind(thunk, 0) == 0) {
                name.erase(0, thunk.size());
            }
        }
        const std::string own = "::keyBackClicked()";
        if (name.size() > own.size() && name.compare(name.size() - own.size(), own.size(), own) == 0) {
            name.resize(name.size() - own.size());
        }
        return name;
    }

    static int failures() { return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count(); }

    LinkedLibraries libraries;
};

TEST_F(BackKeyPanelsTest, TheKeyClosesOnlyTheViewOnTopAndNeverEndsTheRunOrLeavesTheStage)
{
    const int level = PlayerActorBase::sharedPlayerActor()->getLevel();
    int walked = 0;
    for (const CatalogueView& view : ViewCatalogue::views()) {
        if (view.key != CatalogueView::kCloses) {
            continue;
        }
        ++walked;
        SCOPED_TRACE(view.name);
        PlayerActorBase::sharedPlayerActor()->setLevel(level);
        const int before = failures();
        walk(view);
        // What a failing view left behind (a panel over the GL view, a run
        // ended) would fail the views after it: they start in a new run on
        // the same home, as the player would start the game again.
        if (failures() != before) {
            relaunch();
        } else {
            closeWhatIsLeftOverTheGLView();
        }
    }
    EXPECT_GT(walked, 30);
}

} // namespace

namespace {

// The end of the run with each view of the catalogue open (those that slide
// out, in the middle of their slide), on the phone and on the tablet, whose
// panels are laid out from their own files: the view is up with the key
// going to the receiver the catalogue names; the application's own
// teardown, which the end of --frames, a closed window and SIGTERM all come
// to, takes the view off the stage with the rest, asserts nothing, and
// leaves no receiver of the key and no view over the GL view behind; what a
// view kept past it the leak checker reports when the process ends.
TEST_F(BackKeyPanelsTest, TheRunEndsInOrderWithEachViewOpen)
{
    struct Device {
        const char* name;
        DeviceProfile profile;
        float width;
        float height;
    };
    // The tablet at one pixel a point: its art and layouts all the same,
    // with a quarter of the pixels to load.
    const Device devices[] = { { "tablet", { true, 1.0f }, 1024, 768 }, { "phone", deviceProfile(), 480, 320 } };
    int ended = 0;
    for (const Device& device : devices) {
        SCOPED_TRACE(device.name);
        setDeviceProfile(device.profile);
        CCEGLView::sharedOpenGLView()->setFrameSize(device.width, device.height);
        relaunch();
        for (const CatalogueView& view : ViewCatalogue::views()) {
            SCOPED_TRACE(view.name);
            velorin_test::ReportLog log;
            if (!open(view)) {
                ADD_FAILURE() << view.name << " did not open";
            }
            EXPECT_EQ(receiverOfTheKey(), view.receiver) << "the catalogue names another receiver of the key";
            application.reset();
            ++ended;
            EXPECT_EQ(log.text().find("Assert error"), std::string::npos) << log.text();
            CCArray* receivers = CCDirector::sharedDirector()->getKeypadDispatcher()->getDelegates();
            EXPECT_EQ(receivers ? receivers->count() : 0u, 0u) << "receivers of the key outlive the run";
            // A view left over the GL view stays among its subviews, which
            // the teardown ends: asked for after it, they are new and hold
            // nothing.
            CCArray* left = GLViewSubviews::shared()->view()->getChildren();
            EXPECT_EQ(left ? left->count() : 0u, 0u) << "views over the GL view outlive the run";
            GLViewSubviews::purge();
            relaunch();
        }
    }
    EXPECT_GT(ended, 80);
}

} // namespace

namespace {

// Every way out of a stage takes the ad views shown over its play with it:
// an event ad served in play (after the pause menu came up, when the way
// out starts there) is over the GL view, and once the stage is left,
// whatever the way, no ad view is there and the library holds none. The
// two-player round shows no ads, but the library lets go of one served
// there all the same.
TEST_F(BackKeyPanelsTest, EveryWayOutOfAStageTakesItsAdViews)
{
    struct WayOut {
        const char* name;
        CatalogueView::Place place;
        bool paused; // the way starts on the pause menu
        std::function<void(GameSceneBase*)> leave;
    };
    auto boardOf = [](GameSceneBase* scene) {
        return dynamic_cast<BaseBoardLayer*>(scene->getCCScene()->getChildByTag(GameSceneBase::kPendingBoardTag));
    };
    auto pauseMenu = [](GameSceneBase* scene) {
        return dynamic_cast<PauseMenuLayerBase*>(scene->getCCScene()->getChildByTag(GameSceneBase::kPauseMenuTag));
    };
    const WayOut ways[] = {
        { "the back key", CatalogueView::kStage, false,
            [this](GameSceneBase*) { director->getKeypadDispatcher()->dispatchBackKey(); } },
        { "the pause menu's main menu", CatalogueView::kStage, true,
            [&](GameSceneBase* scene) { velorin_test::pressItem(pauseMenu(scene), PauseMenuLayerBase::kMainMenu); } },
        { "a stage entered on the pause menu's stage map", CatalogueView::kStage, true,
            [&](GameSceneBase* scene) {
                velorin_test::pressItem(pauseMenu(scene), PauseMenuLayerBase::kStageSelect);
                seconds(1.5f);
                StageSelectLayerBase* map = StageSelectLayerBase::sharedStageSelectLayer();
                ASSERT_NE(map, nullptr);
                map->onEnterButton(nullptr);
            } },
        { "the two-player game over's main menu", CatalogueView::kTwoPlayers, false,
            [this](GameSceneBase* scene) {
                auto* round = dynamic_cast<FightScene*>(scene);
                ASSERT_NE(round, nullptr);
                round->setRoundClock(FightScene::kRoundEnd);
                seconds(6);
                ASSERT_NE(round->getGameOverPanel(), nullptr);
                velorin_test::pressItem(round->getGameOverPanel(), GameOverLayerBase::kMainMenu);
            } },
    };
    auto adViewsUp = [] {
        unsigned views = 0;
        std::function<void(CCNode*)> count = [&](CCNode* node) {
            views += dynamic_cast<TMWebPanel*>(node) != nullptr;
            forEachChild(node->getChildren(), count);
        };
        count(GLViewSubviews::shared()->view());
        return views;
    };
    for (const WayOut& way : ways) {
        SCOPED_TRACE(way.name);
        // The main menu goes before play comes, as the loading scene stands
        // between them in the game.
        GameCtrlBase::sharedGameCtrl()->changeScene(nullptr);
        director->replaceScene(CCScene::create());
        seconds(1);
        enter(way.place);
        auto* scene = dynamic_cast<GameSceneBase*>(GameCtrlBase::sharedGameCtrl()->getScene());
        ASSERT_NE(scene, nullptr);
        // In play: past the two-player countdown, and the day's board (the
        // first stage of a day shows it) closed as its button closes it.
        seconds(2);
        for (int i = 0; i < 60 * 10 && (scene->isPaused() || boardOf(scene)); ++i) {
            if (BaseBoardLayer* board = boardOf(scene); board && board->isShown()) {
                board->hideBoard();
            }
            tick();
        }
        ASSERT_FALSE(scene->isPaused());
        // A stage of an earlier way, left through a panel, goes only now and
        // then takes the player out of play: the stage entered puts it back,
        // as a stage entered after the loading scene finds it.
        if (way.place == CatalogueView::kStage) {
            PlayerActorBase::sharedPlayerActor()->setGameMode(2);
        }
        TMCreateAdView* eventAds = TMAdEvent::shareTMAdEvent().tmCreateAdView();
        if (way.paused) {
            scene->pauseGame();
            seconds(1);
            ASSERT_NE(pauseMenu(scene), nullptr);
        }
        eventAds->newEventAdWithData(R"({"result":1,"pos":"140,10","size":"200x60",)"
                                     R"("datas":[{"type":"4ad","body":"<title>Velorin Deluxe</title>"}]})");
        seconds(0.5f);
        ASSERT_TRUE(eventAds->hasAdView());
        ASSERT_EQ(adViewsUp(), way.place == CatalogueView::kStage ? 1u : 0u) << "the ad is not shown in play";
        way.leave(scene);
        seconds(2);
        EXPECT_NE(GameCtrlBase::sharedGameCtrl()->getScene(), scene) << "the stage was not left";
        EXPECT_EQ(adViewsUp(), 0u) << "an ad view stays over the next screen";
        EXPECT_FALSE(eventAds->hasAdView()) << "the library still holds the stage's ad";
    }
}

} // namespace
