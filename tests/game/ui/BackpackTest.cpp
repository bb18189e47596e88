// The backpack bar beside the score bar read from the built bundle's layout,
// and the weapon-type chooser it opens: the laser, gem and shell marks as
// the player's stocks change through the HUD port, the chooser's badges and
// choices, and the special shells' teaching steps it moves.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CClassFactory.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/CPlayerBackpack.h"
#include "game/ui/CWeaponTypeSwitchLayer.h"
#include "game/ui/ScoreBarLayer.h"
#include "game/ui/ShopLayerBase.h"
#include "game/weapons/EquippedShell.h"
#include "game/weapons/WeaponManager.h"
#include "tests/game/StandInPlaySession.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

class BackpackWeapons : public WeaponManager {
public:
    // Only records the kind and switches nothing, so the laser test can count the entries to see
    // whether a press reached play.
    void switchToSpecialWeapon(int kind) override { kinds.push_back(kind); }
    std::vector<int> kinds;
};

// A play session whose scene kind is fixed at construction and whose pause, notice and tutorial
// answers are plain public flags, so a test can flip one and press a button again.
class BackpackPlay : public velorin_test::StandInPlaySession {
public:
    BackpackPlay(QNScene* scene, int kind)
        : StandInPlaySession(scene)
        , m_kind(kind)
    {
    }
    int getSceneKind() override { return m_kind; }
    bool isPaused() const override { return paused; }
    bool isNoticeOpen() const override { return noticeOpen; }
    bool isTutorialRunning() const override { return tutorial; }
    WeaponManager* getWeaponManager() override { return &weapons; }
    // Null unless a test sets it; the teaching-finger test hands in its own layer and clears this
    // again before removing that layer.
    CCLayer* getHintLayer() const override { return hints; }

    bool paused = false, noticeOpen = false, tutorial = false;
    CCLayer* hints = nullptr;
    // Held by value, so getWeaponManager returns the same recorder for the whole life of the
    // session.
    BackpackWeapons weapons;

private:
    int m_kind;
};

// The shell that shows the play, so that the player's stocks reach the HUD.
class ShowingShell : public ShellPort {
public:
    PlaySession* shownPlaySession() override { return shown; }
    // load() points this at each new play before the bar is built.
    PlaySession* shown = nullptr;
};

// hasFreeWeapon is true exactly when uses is above zero, whatever kind is asked; equipping only
// counts the calls.
class FreeCannonStock : public OnlinePort {
public:
    bool isUsingFreeWeapon() override { return inUse; }
    void setUsingFreeWeapon(bool use) override { inUse = use; }
    bool hasFreeWeapon(int) override { return uses > 0; }
    int freeWeaponUses(int) override { return uses; }
    void equipAvailableFreeWeapon() override { ++equips; }

    bool inUse = false;
    int uses = 0;
    int equips = 0;
};

class BackpackTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The last argument 1 overwrites any bundle path already in the environment, so layouts
        // and frames come from the built bundle.
        setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
        // Saved before it is changed, so TearDown can put it back after the base teardown.
        savedDevice = deviceProfile();
        setDeviceProfile({ false, 2.0f });
        // The menu frames must be cached before shellPicture and hasFrameChild look frames up by
        // name to compare against.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("UI_GameMenuLayer.plist");
        ShellPort::install(&shell);
        OnlinePort::install(&free);
        player = PlayerActorBase::sharedPlayerActor();
        player->setGameMode(2);
        // The equipped shell type is shared state. It starts every test at 0, and TearDown resets
        // it so no test sees another's choice.
        sharedShellType() = 0;
    }

    void TearDown() override
    {
        // Both pointers are walked as CCNode slots so one loop can detach, release and null each;
        // a slot load() never filled is skipped.
        for (CCNode** node : { reinterpret_cast<CCNode**>(&backpack), reinterpret_cast<CCNode**>(&bar) }) {
            if (*node) {
                (*node)->removeFromParentAndCleanup(true);
                (*node)->release();
                *node = nullptr;
            }
        }
        sharedShellType() = 0;
        ShellPort::install(nullptr);
        OnlinePort::install(nullptr);
        HudPort::install(nullptr);
        // Deleted only after the ports are cleared, so no installed port still points at it;
        // deleting null does nothing when load() was not called.
        delete play;
        CClassFactory::purge();
        ScreenTest::TearDown();
        setDeviceProfile(savedDevice);
    }

    // The bar and the backpack beside it, in a scene of the kind.
    CPlayerBackpack* load(int sceneKind = PlaySession::kGameScene)
    {
        // Each load makes a new play, and the shell already shows it while the bar and the
        // backpack are built.
        play = new BackpackPlay(scene, sceneKind);
        shell.shown = play;
        bar = ScoreBarLayer::createFromLayout();
        // A failed layout load returns null with the backpack still unset, which the tests assert
        // on.
        if (!bar) {
            return nullptr;
        }
        // The fixture's own reference, so the bar outlives its removal from the scene until
        // TearDown releases it.
        bar->retain();
        bar->setGameScene(play);
        // Z order 2 for the bar and 3 for the backpack keeps the backpack drawn above it.
        root()->addChild(bar, 2);
        backpack = CPlayerBackpack::create(bar);
        if (backpack) {
            backpack->retain();
            root()->addChild(backpack, 3);
        }
        return backpack;
    }

    // A missing label reads as "(none)", so a failed comparison prints that instead of crashing.
    static std::string text(CCLabelAtlas* label) { return label ? label->getString() : "(none)"; }
    static bool shown(CCNode* node) { return node && node->isVisible(); }

    // The frame the shell button shows.
    std::string shellPicture() const
    {
        // Any menu but one with exactly one button is named as such, instead of indexing an empty
        // or longer list.
        CCMenu* menu = backpack->getShellMenu();
        if (!menu || !menu->getChildren() || menu->getChildren()->count() != 1) {
            return "(no button)";
        }
        auto* item = static_cast<CCMenuItemSprite*>(menu->getChildren()->objectAtIndex(0));
        auto* normal = static_cast<CCSprite*>(item->getNormalImage());
        // Only frames 02, 03 and 06 are tried, the three the cases expect: picture 3 builds
        // "button_prop_zidan_03_1.png", the enhanced shot's frame.
        for (int picture : { 2, 3, 6 }) {
            const std::string name = "button_prop_zidan_0" + std::to_string(picture) + "_1.png";
            if (normal->isFrameDisplayed(
                    CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str()))) {
                return name;
            }
        }
        return "(other)";
    }

    void tapShellButton()
    {
        // Assumes the menu exists with the button first; activating the item runs its callback as
        // a tap would.
        auto* item = static_cast<CCMenuItem*>(backpack->getShellMenu()->getChildren()->objectAtIndex(0));
        item->activate();
    }

    CWeaponTypeSwitchLayer* chooser() const
    {
        // The chooser is a child of the score bar under its tag, so null here means it is closed.
        return dynamic_cast<CWeaponTypeSwitchLayer*>(
            bar->getChildByTag(ScoreBarLayerBase::kWeaponTypeSwitchTag));
    }

    // The chooser's button of a kind.
    CCMenuItem* button(int kind) const
    {
        // Buttons are matched by a tag equal to the kind constant; null when none carries it.
        CCArray* buttons = chooser()->getButtons();
        for (unsigned i = 0; i < buttons->count(); ++i) {
            auto* item = static_cast<CCMenuItem*>(buttons->objectAtIndex(i));
            if (item->getTag() == kind) {
                return item;
            }
        }
        return nullptr;
    }

    static bool hasFrameChild(CCNode* node, const char* frame)
    {
        // Searches direct children only, comparing each sprite's displayed frame with the cached
        // frame of that name.
        CCSpriteFrame* wanted = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
        CCArray* children = node->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            auto* sprite = dynamic_cast<CCSprite*>(children->objectAtIndex(i));
            if (sprite && sprite->isFrameDisplayed(wanted)) {
                return true;
            }
        }
        return false;
    }

    DeviceProfile savedDevice;
    ShowingShell shell;
    FreeCannonStock free;
    PlayerActorBase* player = nullptr;
    BackpackPlay* play = nullptr;
    ScoreBarLayer* bar = nullptr;
    CPlayerBackpack* backpack = nullptr;
};

TEST_F(BackpackTest, TheLaserAndGemMarksFollowTheStocksThroughTheHud)
{
    velorin_test::ReportLog log;
    setIntegerSetting("LaserNum", 0);
    ASSERT_NE(load(), nullptr);
    EXPECT_TRUE(log.lines().empty()) << log.text();
    // Each mark must sit exactly on the layout point the bar read for it.
    EXPECT_EQ(velorin_test::xy(backpack->getLaserButton()->getPosition()),
        velorin_test::xy(bar->member(ScoreBarLayer::kPropPoing)->getPosition()));
    EXPECT_EQ(velorin_test::xy(backpack->getGemLabel()->getPosition()),
        velorin_test::xy(bar->member(ScoreBarLayer::kGemNumPoint)->getPosition()));
    EXPECT_EQ(velorin_test::xy(backpack->getShellLabel()->getPosition()),
        velorin_test::xy(bar->member(ScoreBarLayer::kMaskSpLabel)->getPosition()));

    // Stocks 0, 1, 12, back to 0, then 3: the button and count show only with stock, the no-laser
    // mark only without, and the label shows the number every time, 0 included.
    const struct {
        int stock;
        bool button;
        const char* label;
    } cases[]
        = { { 0, false, "0" }, { 1, true, "1" }, { 12, true, "12" }, { 0, false, "0" }, { 3, true, "3" } };
    for (const auto& c : cases) {
        player->setLaserNum(c.stock);
        EXPECT_EQ(shown(backpack->getLaserButton()), c.button) << c.stock;
        EXPECT_EQ(shown(backpack->getLaserLabel()), c.button) << c.stock;
        EXPECT_EQ(shown(backpack->getNoLaserMark()), !c.button) << c.stock;
        EXPECT_EQ(text(backpack->getLaserLabel()), c.label);
    }
    // Compared with the player's total after adding, not with 7, because the gem stock before is
    // not set here.
    player->addGems(7);
    EXPECT_EQ(text(backpack->getGemLabel()), std::to_string(player->gems().intValue()));

    // The score bar's own question still reaches the bar.
    CCNode* mask = bar->member(ScoreBarLayer::kMaskSp);
    // The HUD port's shell tip origin must be the mask sprite's position converted to world space
    // through its parent.
    EXPECT_EQ(velorin_test::xy(HudPort::shared().shellTipOrigin()),
        velorin_test::xy(mask->getParent()->convertToWorldSpace(mask->getPosition())));
}

TEST_F(BackpackTest, TheShellButtonShowsTheEquippedKindItsCountOrTheNoCountMark)
{
    ASSERT_NE(load(), nullptr);
    // The ordinary-shot rows expect frame 02, no count and the no-count mark, except that a free
    // cannon hides the mark. The glow shows once any special shells are held.
    const struct {
        const char* what;
        int equipped, enhanced, confusion;
        bool freeInUse;
        const char* picture;
        const char* label; // null: hidden
        bool mark, glow;
        int equippedAfter;
    } cases[] = {
        { "ordinary shots", 0, 0, 0, false, "button_prop_zidan_02_1.png", nullptr, true, false, 0 },
        { "a free cannon", 0, 0, 0, true, "button_prop_zidan_02_1.png", nullptr, false, false, 0 },
        { "ordinary shots, shells held", 0, 2, 0, false, "button_prop_zidan_02_1.png", nullptr, true, true,
            0 },
        { "enhanced", 2, 4, 0, false, "button_prop_zidan_03_1.png", "4", false, true, 2 },
        { "confusion", 1, 0, 6, false, "button_prop_zidan_06_1.png", "6", false, true, 1 },
        { "enhanced run out", 2, 0, 3, false, "button_prop_zidan_02_1.png", nullptr, true, true, 0 },
    };
    // Every row sets all of its inputs before refreshing, so no row depends on the one before it.
    for (const auto& c : cases) {
        free.inUse = c.freeInUse;
        player->setStrengthenNum(c.enhanced);
        player->setToxicFogNum(c.confusion);
        sharedShellType() = c.equipped;
        // Refresh is called by hand here; it reads the stocks and the shared type set above.
        backpack->refreshShellButtons();
        EXPECT_EQ(shellPicture(), c.picture) << c.what;
        EXPECT_EQ(shown(backpack->getShellLabel()), c.label != nullptr) << c.what;
        if (c.label) {
            EXPECT_EQ(text(backpack->getShellLabel()), c.label) << c.what;
        }
        EXPECT_EQ(shown(backpack->getNoCountMark()), c.mark) << c.what;
        EXPECT_EQ(shown(backpack->getSelectedGlow()), c.glow) << c.what;
        // Refresh can change the shared type: in "enhanced run out" type 2 with no enhanced shells
        // falls back to 0 and frame 02, even with 3 confusion shells held.
        EXPECT_EQ(sharedShellType(), c.equippedAfter) << c.what;
        // The menu keeps its tag through every rebuild.
        EXPECT_EQ(backpack->getShellMenu()->getTag(), CPlayerBackpack::kShellMenuTag);
    }
}

TEST_F(BackpackTest, OutsideTheGameSceneOnlyTheShellMarksAreMadeOffScreen)
{
    // In the two-player scene no gem, laser or shell buttons are made, and the shell label is
    // parked at (-200, -200). A refresh with enhanced shells equipped still makes no menu, and no
    // chooser can be created.
    ASSERT_NE(load(PlaySession::kTwoPlayerScene), nullptr);
    EXPECT_EQ(backpack->getGemButton(), nullptr);
    EXPECT_EQ(backpack->getLaserButton(), nullptr);
    EXPECT_EQ(backpack->getShellMenu(), nullptr);
    EXPECT_EQ(
        velorin_test::xy(backpack->getShellLabel()->getPosition()), velorin_test::xy(CCPoint(-200, -200)));
    player->setStrengthenNum(3);
    sharedShellType() = 2;
    backpack->refreshShellButtons();
    EXPECT_EQ(backpack->getShellMenu(), nullptr);
    EXPECT_EQ(CWeaponTypeSwitchLayer::create(), nullptr);
}

TEST_F(BackpackTest, TheGemAndLaserButtonsWaitWhileTheSceneDoes)
{
    ASSERT_NE(load(), nullptr);
    player->setLaserNum(2);
    play->paused = true;
    // Paused, the laser press records no switch; unpaused, it records exactly one.
    backpack->onLaserButton(nullptr);
    EXPECT_TRUE(play->weapons.kinds.empty());
    play->paused = false;
    backpack->onLaserButton(nullptr);
    EXPECT_EQ(play->weapons.kinds.size(), 1u);

    // A pointer to member walks the three flags. Each is set alone and cleared again, so the last
    // press sees all of them false and opens the shop.
    for (bool BackpackPlay::*flag :
        { &BackpackPlay::paused, &BackpackPlay::noticeOpen, &BackpackPlay::tutorial }) {
        play->*flag = true;
        backpack->onGemButton(nullptr);
        // The shop opens on tab 1 and is gone again once closed.
        EXPECT_EQ(ShopLayerBase::openedShop(), nullptr);
        play->*flag = false;
    }
    backpack->onGemButton(nullptr);
    ShopLayerBase* shop = ShopLayerBase::openedShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getCurrentTab(), 1);
    shop->closeShop();
    EXPECT_EQ(ShopLayerBase::openedShop(), nullptr);
}

TEST_F(BackpackTest, TheChooserTogglesAndOnlyEquipsAKindThePlayerHolds)
{
    ASSERT_NE(load(), nullptr);
    player->setToxicFogNum(2);
    tapShellButton();
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(velorin_test::xy(chooser()->getPosition()),
        velorin_test::xy(bar->member(ScoreBarLayer::kSpriteAndPoint)->getPosition()));
    // With 2 confusion shells and no enhanced ones, the square sits on the equipped normal button,
    // and only the enhanced button carries button_jinzhi.
    EXPECT_EQ(chooser()->getButtonCount(), 3);
    EXPECT_TRUE(hasFrameChild(button(CWeaponTypeSwitchLayer::kNormalKind), "ui_selectWeapon_square.png"));
    EXPECT_TRUE(hasFrameChild(button(CWeaponTypeSwitchLayer::kNormalKind), "fonts_laser_num_01.png"));
    EXPECT_TRUE(hasFrameChild(button(CWeaponTypeSwitchLayer::kEnhancedKind), "button_jinzhi.png"));
    EXPECT_FALSE(hasFrameChild(button(CWeaponTypeSwitchLayer::kConfusionKind), "button_jinzhi.png"));
    tapShellButton();
    EXPECT_EQ(chooser(), nullptr) << "a second tap closes it";

    // No enhanced shells: the tap only closes the chooser.
    tapShellButton();
    button(CWeaponTypeSwitchLayer::kEnhancedKind)->activate();
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(sharedShellType(), 0);

    tapShellButton();
    button(CWeaponTypeSwitchLayer::kConfusionKind)->activate();
    EXPECT_EQ(chooser(), nullptr);
    // Choosing confusion closes the chooser, sets the shared type to 1 and turns the shell
    // button's frame to 06.
    EXPECT_EQ(sharedShellType(), 1);
    EXPECT_EQ(shellPicture(), "button_prop_zidan_06_1.png");
    tapShellButton();
    // Reopened, the square has moved from the normal button to the confusion one.
    EXPECT_TRUE(hasFrameChild(button(CWeaponTypeSwitchLayer::kConfusionKind), "ui_selectWeapon_square.png"));
    EXPECT_FALSE(hasFrameChild(button(CWeaponTypeSwitchLayer::kNormalKind), "ui_selectWeapon_square.png"));

    // Back to ordinary shots with a free cannon at hand: the free cannon is
    // equipped.
    free.uses = 4;
    button(CWeaponTypeSwitchLayer::kNormalKind)->activate();
    EXPECT_EQ(sharedShellType(), 0);
    // One call to equipAvailableFreeWeapon, made because uses is now 4.
    EXPECT_EQ(free.equips, 1);

    // Stocks changing while it is open redraw its badges.
    tapShellButton();
    ASSERT_NE(chooser(), nullptr);
    EXPECT_TRUE(hasFrameChild(button(CWeaponTypeSwitchLayer::kEnhancedKind), "button_jinzhi.png"));
    // No refresh call: the stock change alone redraws the open chooser's badges.
    player->setStrengthenNum(5);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_FALSE(hasFrameChild(button(CWeaponTypeSwitchLayer::kEnhancedKind), "button_jinzhi.png"));
}

TEST_F(BackpackTest, TheChooserMovesTheSpecialShellTeaching)
{
    ASSERT_NE(load(), nullptr);
    player->setToxicFogNum(3);
    enum Then { Close, Confusion, Enhanced };
    // Steps 3 and 5 read 5 while the chooser is open; closing it or choosing enhanced then sets 2,
    // choosing confusion sets 6. Steps 7 and 4 are left as they were.
    const struct {
        int step;
        int whileOpen;
        Then then;
        int after;
    } cases[] = {
        { 3, 5, Close, 2 },
        { 3, 5, Confusion, 6 },
        { 3, 5, Enhanced, 2 },
        { 5, 5, Close, 2 },
        { 5, 5, Confusion, 6 },
        { 7, 7, Close, 7 },
        { 4, 4, Confusion, 4 },
    };
    for (const auto& c : cases) {
        player->setSpecialCannonTeaching(c.step);
        // Reset every case, since choosing confusion leaves the type at 1.
        sharedShellType() = 0;
        tapShellButton();
        ASSERT_NE(chooser(), nullptr);
        EXPECT_EQ(player->getSpecialCannonTeaching(), c.whileOpen) << "from " << c.step;
        // Every ending closes the chooser; enhanced, with no enhanced stock, only closes it.
        switch (c.then) {
        case Close:
            tapShellButton();
            break;
        case Confusion:
            button(CWeaponTypeSwitchLayer::kConfusionKind)->activate();
            break;
        case Enhanced:
            button(CWeaponTypeSwitchLayer::kEnhancedKind)->activate();
            break;
        }
        EXPECT_EQ(chooser(), nullptr);
        EXPECT_EQ(player->getSpecialCannonTeaching(), c.after) << "from " << c.step << ", case " << c.then;
    }
}

TEST_F(BackpackTest, OpeningTheChooserInTheTeachingMovesTheFingerToTheConfusionButton)
{
    ASSERT_NE(load(), nullptr);
    // The test's own hint layer, at z order 4 above the backpack, handed to play as its hints.
    CCLayer* hints = CCLayer::create();
    root()->addChild(hints, 4);
    play->hints = hints;
    // The finger that stood on the shell button.
    hints->addChild(CCNode::create());
    player->setToxicFogNum(3);

    // Step 3 is inside the teaching and step 7 past it; the second pass sees the two nodes the
    // first one left.
    for (int step : { 3, 7 }) {
        SCOPED_TRACE(step);
        player->setSpecialCannonTeaching(step);
        tapShellButton();
        ASSERT_NE(chooser(), nullptr);
        CCArray* shown = hints->getChildren();
        if (step == 3) {
            // The circle and the finger, both on the confusion button.
            ASSERT_NE(shown, nullptr);
            // One node was put there, so two children mean the chooser added one, and both now
            // stand on the confusion button.
            ASSERT_EQ(shown->count(), 2u);
            CCMenuItem* confusion = button(CWeaponTypeSwitchLayer::kConfusionKind);
            const CCPoint at = confusion->getParent()->convertToWorldSpace(confusion->getPosition());
            // Both sides are compared in world space, each converted through its own parent.
            for (unsigned int i = 0; i < shown->count(); ++i) {
                auto* hint = static_cast<CCNode*>(shown->objectAtIndex(i));
                const CCPoint where = hints->convertToWorldSpace(hint->getPosition());
                EXPECT_FLOAT_EQ(where.x, at.x);
                EXPECT_FLOAT_EQ(where.y, at.y);
            }
        } else {
            // Past the teaching the chooser leaves the hints alone.
            EXPECT_EQ(shown ? shown->count() : 0u, 2u);
        }
        tapShellButton();
        EXPECT_EQ(chooser(), nullptr);
    }
    // Cleared before removal, so play no longer hands out the layer being taken off.
    play->hints = nullptr;
    hints->removeFromParentAndCleanup(true);
}

} // namespace
