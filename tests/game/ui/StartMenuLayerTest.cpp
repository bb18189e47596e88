// The start menu read from the built bundle's layout on a main menu shown
// by the game's controller: the buttons' tags, the side menus, the panels
// under the main menu's panel-open flag, start with the stored stage, the
// game centre's views, the support mail written to the outbox headless,
// the Weibo texts' cycle and the lottery button.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/support/CClassFactory.h"
#include "game/player/GameCenterManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/GameCtrl.h"
#include "game/scenes/MainMenuScene.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/ShellBridges.h"
#include "game/ui/StageSelectLayer.h"
#include "game/ui/StartMenuLayerBase.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// Online port that always reports the network as available.
class NetworkUp : public OnlinePort {
public:
    bool isNetworkAvailable() override { return true; }
};

// Shell that reports language 1; the lottery test installs it for its Chinese cases.
class ChineseShell : public ShellPort {
public:
    int cachedLanguage() override { return 1; }
};

// Shell that counts calls to purgeSharedObjects.
class PurgingShell : public ShellPort {
public:
    void purgeSharedObjects() override { ++purges; }
    int purges = 0;
};

// Fixture with a main menu shown by a fresh GameCtrl on a phone at scale 2. SetUp resets the
// process state and registers the layout classes before the menu opens, and clears the game centre
// after; TearDown uninstalls both ports, clears again and purges the class factory.
class StartMenuTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
        savedDevice = deviceProfile();
        setDeviceProfile({ false, 2.0f });
        // Reset before the menu opens, so each test's menu is the first of the process and fades
        // its launch image.
        MainMenuSceneBase::resetProcessState();
        StartMenuLayerBase::registerClasses();
        QNGameController::setSharedGame(new GameCtrl());
        openMainMenu();
        wrapper::GameCenterManager::sharedManager()->clear();
    }

    void TearDown() override
    {
        OnlinePort::install(nullptr);
        ShellPort::install(nullptr);
        wrapper::GameCenterManager::sharedManager()->clear();
        MainMenuSceneBase::resetProcessState();
        CClassFactory::purge();
        ScreenTest::TearDown();
        setDeviceProfile(savedDevice);
    }

    // A new main menu made current by the game's controller, as the
    // controller shows it.
    void openMainMenu()
    {
        // After changeScene, the reference taken by new is released and one mainLoop pass runs
        // before the start menu is looked up. The ASSERTs here return from this helper only,
        // leaving menu null in SetUp.
        auto* fresh = new MainMenuScene();
        ASSERT_TRUE(fresh->init(""));
        GameCtrlBase::sharedGameCtrl()->changeScene(fresh);
        fresh->release();
        director->mainLoop();
        scene = fresh;
        menu = dynamic_cast<StartMenuLayerBase*>(fresh->getStartMenu());
        ASSERT_NE(menu, nullptr);
        // The first menu of the process fades its launch image.
        seconds(1.5);
    }

    MainMenuScene* mainMenu() const { return static_cast<MainMenuScene*>(scene); }

    // What a tap on a layout button with the tag does.
    void tap(int tag)
    {
        CCNode* item = CCNode::create();
        item->setTag(tag);
        menu->onMenuItemClicked(item);
    }

    CCNode* onMain(int tag) const { return scene->getMainLayer()->getChildByTag(tag); }

    // Counts direct children of the main layer with the tag; a layer with no children gives 0.
    int childrenWithTag(int tag) const
    {
        int n = 0;
        CCArray* children = scene->getMainLayer()->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            n += static_cast<CCNode*>(children->objectAtIndex(i))->getTag() == tag ? 1 : 0;
        }
        return n;
    }

    // Reads every regular file in the outbox folder, or nothing when the folder is missing. A
    // named pipe is not a regular file, so it is skipped rather than opened.
    static std::vector<std::string> outbox()
    {
        std::vector<std::string> mails;
        const std::string folder = AppFolders::documents() + "/" + ShellBridges::kOutboxFolder;
        if (!std::filesystem::exists(folder)) {
            return mails;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            mails.push_back(text.str());
        }
        return mails;
    }

    DeviceProfile savedDevice;
    StartMenuLayerBase* menu = nullptr;
};

// Every member named in kMemberNames is bound by the layout, the wave layer and its inner node
// exist, and opening the menu sets game mode 1.
TEST_F(StartMenuTest, TheLayoutBindsEveryMember)
{
    for (int i = 0; i < StartMenuLayerBase::kMemberCount; ++i) {
        EXPECT_NE(menu->member(static_cast<StartMenuLayerBase::Member>(i)), nullptr)
            << StartMenuLayerBase::kMemberNames[i];
    }
    EXPECT_NE(menu->getWaveLayer(), nullptr);
    EXPECT_NE(menu->getChildByTag(StartMenuLayerBase::kWaveInnerTag), nullptr);
    EXPECT_EQ(PlayerActorBase::sharedPlayerActor()->getGameMode(), 1);
}

TEST_F(StartMenuTest, SideMenuTogglesFoldTheOtherSideAndOtherTagsFoldBoth)
{
    struct Case {
        std::vector<int> tags;
        bool leftClosed, rightClosed;
    };
    // Tag 20 opens the left menu and folds the right; 21 does the reverse; the same tag twice
    // folds its side again; switching sides folds the first; any other tag (99, 4, 12) folds both.
    const Case cases[] = {
        { { 20 }, false, true },
        { { 20, 20 }, true, true },
        { { 21 }, true, false },
        { { 21, 20 }, false, true },
        { { 20, 21 }, true, false },
        { { 20, 99 }, true, true },
        { { 21, 4 }, true, true },
        { { 20, 12 }, true, true },
    };
    for (const Case& c : cases) {
        // Each case starts with both side menus folded.
        menu->closeSideMenus();
        std::string sequence;
        for (int tag : c.tags) {
            tap(tag);
            sequence += std::to_string(tag) + " ";
        }
        EXPECT_EQ(menu->isLeftMenuClosed(), c.leftClosed) << sequence;
        EXPECT_EQ(menu->isRightMenuClosed(), c.rightClosed) << sequence;
    }
    // Once the folding animations end, kItemSprite is scaled to 0; opening the left menu again
    // brings kItemSprite4 back to scale 1.
    seconds(1);
    EXPECT_FLOAT_EQ(menu->member(StartMenuLayerBase::kItemSprite)->getScaleX(), 0.0f);
    tap(20);
    seconds(1);
    EXPECT_FLOAT_EQ(menu->member(StartMenuLayerBase::kItemSprite4)->getScaleX(), 1.0f);
}

TEST_F(StartMenuTest, AnOpenPanelBlocksTheButtonsThatCheckIt)
{
    mainMenu()->setPanelOpen(true);
    // With the panel flag set, none of these tags opens the map, asks the game centre, dims the
    // screen or disables the menu.
    for (int tag : { 1, 2, 3, 4, 5, 6, 7, 10, 11, 12 }) {
        tap(tag);
    }
    EXPECT_TRUE(menu->isMenuEnabled());
    EXPECT_EQ(onMain(StartMenuLayerBase::kStageSelectLayerTag), nullptr);
    EXPECT_TRUE(wrapper::GameCenterManager::sharedManager()->viewsAsked().empty());
    EXPECT_EQ(childrenWithTag(StartMenuLayerBase::kDimmerTag), 0);
    // The promotion panel does not look at the flag.
    tap(8);
    EXPECT_NE(menu->getPromotionPanel(), nullptr);
}

// The back key leaves through the application's global purge, unless a
// panel is open over the menu.
TEST_F(StartMenuTest, TheBackKeyAsksForTheGlobalPurgeWithNoPanelOpen)
{
    PurgingShell shell;
    ShellPort::install(&shell);
    mainMenu()->setPanelOpen(true);
    menu->keyBackClicked();
    EXPECT_EQ(shell.purges, 0);
    mainMenu()->setPanelOpen(false);
    menu->keyBackClicked();
    EXPECT_EQ(shell.purges, 1);
    // After a frame the director still has a running scene.
    director->mainLoop();
    EXPECT_NE(director->getRunningScene(), nullptr) << "the shell ends the director, not the menu";
}

TEST_F(StartMenuTest, OpeningTheStageMapTwiceOpensOnePanelAndClosingUndoesIt)
{
    // Two taps and a direct showStageSelect still leave one map, one dimmer and four particle
    // nodes, with the menu hidden.
    tap(2);
    tap(2);
    mainMenu()->showStageSelect();
    EXPECT_TRUE(mainMenu()->isPanelOpen());
    EXPECT_EQ(childrenWithTag(StartMenuLayerBase::kStageSelectLayerTag), 1);
    EXPECT_EQ(childrenWithTag(StartMenuLayerBase::kDimmerTag), 1);
    EXPECT_FALSE(menu->isVisible());
    for (int tag = StartMenuLayerBase::kFirstParticleTag; tag < StartMenuLayerBase::kFirstParticleTag + 4; ++tag) {
        EXPECT_EQ(childrenWithTag(tag), 1) << tag;
    }
    seconds(1);
    auto* map = static_cast<StageSelectLayer*>(onMain(StartMenuLayerBase::kStageSelectLayerTag));
    // Closing the map after 1.5 s clears the panel flag, the map, the dimmer and the particles and
    // shows the menu; tag 2 then opens it again.
    map->close(nullptr);
    seconds(1.5);
    EXPECT_FALSE(mainMenu()->isPanelOpen());
    EXPECT_EQ(onMain(StartMenuLayerBase::kStageSelectLayerTag), nullptr);
    EXPECT_EQ(childrenWithTag(StartMenuLayerBase::kDimmerTag), 0);
    EXPECT_TRUE(menu->isVisible());
    for (int tag = StartMenuLayerBase::kFirstParticleTag; tag < StartMenuLayerBase::kFirstParticleTag + 4; ++tag) {
        EXPECT_EQ(childrenWithTag(tag), 0) << tag;
    }
    tap(2);
    EXPECT_EQ(childrenWithTag(StartMenuLayerBase::kStageSelectLayerTag), 1) << "it opens again";
}

TEST_F(StartMenuTest, StartOpensTheStoredStageOrStageOne)
{
    struct Case {
        const char* stored; // null: unset
        int stage;
    };
    // A stored 2 or 3 is started; 0, 4, -1 or nothing stored start stage 1.
    for (const Case& c : { Case { nullptr, 1 }, Case { "0", 1 }, Case { "2", 2 }, Case { "3", 3 }, Case { "4", 1 },
             Case { "-1", 1 } }) {
        openMainMenu();
        // Reset to 0 each case so the previous case's value, or the 2 written below, does not
        // carry over.
        setIntegerSetting("UserPreviousPlayedStage", 0);
        if (c.stored) {
            setIntegerSetting("UserPreviousPlayedStage", std::atoi(c.stored));
        }
        tap(1);
        EXPECT_FALSE(menu->isMenuEnabled());
        EXPECT_EQ(GameCtrlBase::sharedGameCtrl()->getStage(), c.stage) << (c.stored ? c.stored : "unset");
        EXPECT_EQ(GameCtrlBase::sharedGameCtrl()->getNextSceneTarget(), GameCtrlBase::kGameSceneTarget);
        // The main menu has gone; a second tap does nothing more.
        EXPECT_EQ(GameCtrlBase::sharedGameCtrl()->getScene(), nullptr);
        // The stored stage changes to 2, yet the second tap leaves the chosen stage as it was.
        setIntegerSetting("UserPreviousPlayedStage", 2);
        tap(1);
        EXPECT_EQ(GameCtrlBase::sharedGameCtrl()->getStage(), c.stage);
    }
}

TEST_F(StartMenuTest, TheGameCentreViewsAnswerConnectError)
{
    // Tags 4 and 5 ask the game centre for the achievements view and then the "Top Coins" board,
    // in that order.
    tap(4);
    tap(5);
    EXPECT_EQ(wrapper::GameCenterManager::sharedManager()->viewsAsked(),
        (std::vector<std::string> { "achievements", "Top Coins" }));
}

TEST_F(StartMenuTest, TheSupportMailGoesToTheOutboxWithoutADisplay)
{
    // With no display variable set, the mail is written to the outbox instead of being opened.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    tap(12);
    EXPECT_TRUE(outbox().empty()) << "no network, no mail";
    NetworkUp network;
    OnlinePort::install(&network);
    mainMenu()->setPanelOpen(true);
    tap(12);
    EXPECT_TRUE(outbox().empty()) << "a panel is open";
    mainMenu()->setPanelOpen(false);
    // A pipe under the first free name is passed by, never opened (that
    // would wait for a reader for good).
    const std::string folder = AppFolders::documents() + "/" + ShellBridges::kOutboxFolder;
    ASSERT_TRUE(AppFolders::makePath(folder));
    // The pipe takes the first mail name, so the two mails must land under other names while the
    // pipe stays in place.
    ASSERT_EQ(mkfifo((folder + "/mail-1.txt").c_str(), 0600), 0);
    velorin_test::ReportLog log;
    tap(12);
    tap(12);
    const std::vector<std::string> mails = outbox();
    ASSERT_EQ(mails.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_fifo(folder + "/mail-1.txt"));
    for (const std::string& mail : mails) {
        // Each mail starts with the To: line for the support address and carries the subject and
        // the version line.
        EXPECT_EQ(mail.rfind("To: " + ShellBridges::supportAddress() + "\n", 0), 0u) << mail;
        EXPECT_NE(mail.find("Subject: GameTitle Support\n"), std::string::npos) << mail;
        EXPECT_NE(mail.find("App Version : "), std::string::npos) << mail;
    }
    // A stored address replaces the default one from then on.
    setStringSetting("SupportMailAddress", "help@example.org");
    tap(12);
    EXPECT_EQ(outbox().size(), 3u);
    EXPECT_EQ(ShellBridges::supportAddress(), "help@example.org");
}

TEST_F(StartMenuTest, WeiboSharesCycleThroughFiveTexts)
{
    NetworkUp network;
    OnlinePort::install(&network);
    velorin_test::ReportLog log;
    std::vector<std::string> texts;
    // Each share moves WeiBoAdd on by one, wrapping from 4 to 0, and no two neighbouring texts are
    // the same.
    for (int stored : { 0, 1, 2, 3, 4 }) {
        setIntegerSetting("WeiBoAdd", stored);
        texts.push_back(ShellBridges::weiboText(stored));
        mainMenu()->setPanelOpen(true); // the Weibo share does not look at the flag
        tap(9);
        EXPECT_EQ(getIntegerSetting("WeiBoAdd", -1), (stored + 1) % 5) << stored;
    }
    for (size_t i = 1; i < texts.size(); ++i) {
        EXPECT_NE(texts[i], texts[i - 1]);
    }
    // ShareWeiboText3 sets the text for index 2; the store link is appended to it.
    setStringSetting("ShareWeiboText3", "configured ");
    EXPECT_EQ(ShellBridges::weiboText(2), "configured " + ShellBridges::storeLink());
}

TEST_F(StartMenuTest, ThePromotionPanelOpensOnceUntilItHasGone)
{
    // A second tap while the panel is up keeps the same panel and a single dimmer; once it has
    // closed, the tag opens a new one.
    tap(8);
    CCSprite* panel = menu->getPromotionPanel();
    ASSERT_NE(panel, nullptr);
    tap(8);
    EXPECT_EQ(menu->getPromotionPanel(), panel);
    EXPECT_EQ(childrenWithTag(StartMenuLayerBase::kDimmerTag), 1);
    seconds(1.5);
    menu->onClosePromotionPanel(nullptr);
    seconds(1.5);
    EXPECT_EQ(menu->getPromotionPanel(), nullptr);
    EXPECT_FALSE(mainMenu()->isPanelOpen());
    EXPECT_EQ(childrenWithTag(StartMenuLayerBase::kDimmerTag), 0);
    tap(8);
    EXPECT_NE(menu->getPromotionPanel(), nullptr);
}

// The start menu hides under the panel, so the panel takes the key: it
// leaves as its close button makes it leave, once however often the key
// is pressed, with the side menu it was opened from folded and the run
// going on; then the key is the start menu's again.
TEST_F(StartMenuTest, TheBackKeyClosesThePromotionPanelAndOnlyIt)
{
    PurgingShell shell;
    ShellPort::install(&shell);
    // Two passes, with the panel shown for 0.2 s and 1.5 s: both presses are handled, but the
    // panel closes once, the left menu opened by tag 20 is folded again, and nothing is purged.
    auto backKey = [this] { return director->getKeypadDispatcher()->dispatchBackKey(); };
    for (float shownFor : { 0.2f, 1.5f }) {
        tap(20);
        tap(8);
        ASSERT_NE(menu->getPromotionPanel(), nullptr);
        seconds(shownFor);
        EXPECT_TRUE(backKey());
        tick();
        EXPECT_TRUE(backKey());
        seconds(1.5);
        EXPECT_EQ(menu->getPromotionPanel(), nullptr) << shownFor;
        EXPECT_FALSE(mainMenu()->isPanelOpen()) << shownFor;
        EXPECT_TRUE(menu->isVisible()) << shownFor;
        EXPECT_EQ(childrenWithTag(StartMenuLayerBase::kDimmerTag), 0) << shownFor;
        EXPECT_TRUE(menu->isLeftMenuClosed()) << shownFor;
        EXPECT_EQ(shell.purges, 0) << shownFor;
    }
    // With the panel gone, the key reaches the start menu, which asks for one purge.
    EXPECT_TRUE(backKey());
    EXPECT_EQ(shell.purges, 1) << "the start menu has the key again";
}

TEST_F(StartMenuTest, TheLotteryButtonNeedsTheSettingAndChinese)
{
    struct Case {
        int enabled;
        bool chinese;
        bool button;
    };
    ChineseShell chinese;
    // The button appears only with the setting at 1 and the language-1 shell installed; the
    // non-Chinese case installs no shell at all.
    for (const Case& c : { Case { 0, true, false }, Case { 1, false, false }, Case { 1, true, true } }) {
        GameSetting::sharedGameSetting()->setElectricBusinessEnable(c.enabled);
        ShellPort::install(c.chinese ? &chinese : nullptr);
        // A separate layer built and inited off the screen, then released.
        auto* fresh = static_cast<StartMenuLayerBase*>(StartMenuLayerBase::create());
        fresh->init();
        EXPECT_EQ(fresh->getLotteryItem() != nullptr, c.button) << c.enabled << c.chinese;
        fresh->release();
    }
    // Set back to 0 so later tests see the setting off.
    GameSetting::sharedGameSetting()->setElectricBusinessEnable(0);
}

} // namespace
