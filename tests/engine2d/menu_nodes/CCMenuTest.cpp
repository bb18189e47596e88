// Menus driven by touches injected through the GL view, as the platform
// delivers them: the touch state machine, claiming and swallowing against a
// plain layer below, disabled and hidden items, toggles, and the reports for
// what a menu refuses.
#include "engine2d/menu_nodes/CCMenu.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempHome.h"

using namespace engine2d;

namespace {

// Window size for this fixture; touch() flips y with the height, so window y 100 becomes view y
// 220.
constexpr int kMenuWidth = 480;
constexpr int kMenuHeight = 320;

using Log = std::vector<std::string>;

// The menu's listener: writes "press <name>" for every activation.
class MenuListener : public CCObject {
public:
    explicit MenuListener(Log* log)
        : m_log(log)
    {
    }
    // The sender's user data must be a C string name, as LoggingItem sets it; a sender without one
    // cannot use this listener.
    void pressed(CCObject* sender)
    {
        m_log->push_back(
            "press " + std::string(static_cast<const char*>(static_cast<CCNode*>(sender)->getUserData())));
    }

private:
    Log* m_log;
};

// A sprite item that writes "<name>+" when selected and "<name>-" when
// unselected.
class LoggingItem : public CCMenuItemSprite {
public:
    LoggingItem(const char* name, Log* log)
        : m_log(log)
    {
        setUserData(const_cast<char*>(name));
    }
    void selected() override
    {
        // Base call first, so the images have already switched when the log line is written.
        CCMenuItemSprite::selected();
        m_log->push_back(std::string(static_cast<const char*>(getUserData())) + "+");
    }
    void unselected() override
    {
        CCMenuItemSprite::unselected();
        m_log->push_back(std::string(static_cast<const char*>(getUserData())) + "-");
    }

private:
    Log* m_log;
};

// A plain layer below the menus that writes "layer" for every touch set it
// hears begin.
class UnderLayer : public CCLayer {
public:
    explicit UnderLayer(Log* log)
        : m_log(log)
    {
        // Initialised and touch-enabled here, so the layer registers as soon as the scene starts
        // running.
        init();
        setTouchEnabled(true);
    }
    void ccTouchesBegan(CCSet*, void*) override { m_log->push_back("layer"); }

private:
    Log* m_log;
};

class MenuTest : public velorin_test::EngineGLTest {
protected:
    MenuTest()
        : EngineGLTest(kMenuWidth, kMenuHeight)
    {
    }

    void SetUp() override
    {
        EngineGLTest::SetUp();
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        // A white 40 x 40 texture: every item picture, and so every item, is 40 x 40.
        texture = velorin_test::makeTexture(40, 40, velorin_test::Rgba(255, 255, 255, 255));
        scene = CCScene::create();
        auto* layer = new UnderLayer(&log);
        // z -1 puts the layer below the menus, so it hears only the touches a menu does not claim
        // and swallow.
        scene->addChild(layer, -1);
        // The scene now holds the layer; this drops the constructor's reference.
        layer->release();
    }

    void TearDown() override
    {
        // Lifts any finger a test left down.
        for (int id = 0; id < 5; ++id) {
            // Ids 0 to 4 cover every finger id the tests use.
            end(id, 0, 0);
        }
        texture->release();
        // The listener was made with new in its initialiser; this is its one reference.
        listener->release();
        // end() followed by one more mainLoop pass lets the director finish shutting down before
        // the caller and the pool are destroyed.
        director->end();
        director->mainLoop();
        CCDirectorCaller::destroy();
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    CCSprite* picture() { return CCSprite::spriteWithTexture(texture); }

    // A 40 x 40 item centred on (x, y) of the menu's space.
    LoggingItem* item(const char* name, float x, float y, CCNode* disabled = nullptr)
    {
        auto* item = new LoggingItem(name, &log);
        // Normal and selected pictures both use the white texture; a null disabled picture gives
        // an item without one.
        EXPECT_TRUE(item->initWithNormalSprite(
            picture(), picture(), disabled, listener, menu_selector(MenuListener::pressed)));
        item->setPosition(CCPoint(x, y));
        // Autoreleased, so the menu's hold is what keeps the item once the pool drains.
        item->autorelease();
        return item;
    }

    // A menu at (0, 0), so item positions are window coordinates; the scene
    // runs after one frame.
    CCMenu* run(CCMenu* menu, CCNode* parent = nullptr)
    {
        menu->setPosition(CCPoint(0, 0));
        (parent ? parent : scene)->addChild(menu);
        if (parent) {
            // The parent joins the scene after the menu has joined the parent.
            scene->addChild(parent);
        }
        director->runWithScene(scene);
        director->drawScene();
        // Drops anything logged while starting, so each test's log begins empty.
        log.clear();
        return menu;
    }

    // Touches in window coordinates (origin bottom-left) through the GL
    // view, which takes them with the origin at the top.
    static void touch(void (CCEGLViewProtocol::*phase)(int, const int[], const float[], const float[]),
        int id, float x, float y)
    {
        // The view's y axis runs down from the top: window y 100 is view y 320 − 100 = 220.
        const float viewY = kMenuHeight - y;
        (CCEGLView::sharedOpenGLView()->*phase)(1, &id, &x, &viewY);
    }
    static void begin(int id, float x, float y) { touch(&CCEGLViewProtocol::handleTouchesBegin, id, x, y); }
    static void move(int id, float x, float y) { touch(&CCEGLViewProtocol::handleTouchesMove, id, x, y); }
    static void end(int id, float x, float y) { touch(&CCEGLViewProtocol::handleTouchesEnd, id, x, y); }
    static void cancel(int id, float x, float y) { touch(&CCEGLViewProtocol::handleTouchesCancel, id, x, y); }

    CCDirector* director = CCDirector::sharedDirector();
    Log log;
    MenuListener* listener = new MenuListener(&log);
    CCTexture2D* texture = nullptr;
    CCScene* scene = nullptr;
    velorin_test::AssertCounter asserts;
    velorin_test::TempHome home;
};

TEST_F(MenuTest, ATouchActivatesTheItemItIsLiftedOnOnce)
{
    LoggingItem* a = item("A", 100, 100);
    LoggingItem* b = item("B", 200, 100);
    CCMenu* menu = run(CCMenu::create(a, b, nullptr));

    // A spans 80 to 120 on both axes; B spans 180 to 220 in x and 80 to 120 in y, since each is 40
    // x 40 and centred on its position.
    begin(0, 100, 100);
    EXPECT_EQ(menu->getState(), CCMenu::kCCMenuStateTrackingTouch);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());
    // Still inside A, so nothing changes.
    move(0, 110, 110);
    // Moving into B unselects A and selects B, giving A- then B+.
    move(0, 200, 119);
    // Lifted over B: B is unselected, then pressed.
    end(0, 201, 101);
    EXPECT_EQ(log, (Log { "A+", "A-", "B+", "B-", "press B" }));
    EXPECT_EQ(menu->getState(), CCMenu::kCCMenuStateWaiting);
    EXPECT_FALSE(b->isSelected());
    EXPECT_TRUE(b->getNormalImage()->isVisible());

    // Off every item and lifted there: nothing is pressed.
    log.clear();
    // (80, 80) is A's corner and counts as inside, giving A+. The move off every item gives A-,
    // and the end there presses nothing.
    begin(1, 80, 80);
    move(1, 300, 300);
    end(1, 300, 300);
    EXPECT_EQ(log, (Log { "A+", "A-" }));
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(b->isSelected());

    // A cancelled touch presses nothing either.
    log.clear();
    begin(2, 200, 100);
    // Cancel unselects without pressing.
    cancel(2, 200, 100);
    EXPECT_EQ(log, (Log { "B+", "B-" }));
    EXPECT_EQ(menu->getState(), CCMenu::kCCMenuStateWaiting);
    EXPECT_TRUE(asserts.empty());
}

TEST_F(MenuTest, ClaimedTouchesAreSwallowedAndOthersReachTheLayersBelow)
{
    CCMenu* menu = run(CCMenu::create(item("A", 100, 100), nullptr));

    // Off every item, so the menu does not claim the touch and the layer below hears it.
    begin(0, 300, 300);
    EXPECT_EQ(log, (Log { "layer" }));
    end(0, 300, 300);

    log.clear();
    begin(1, 120, 120); // the item's corner: edges count
    EXPECT_EQ(log, (Log { "A+" }));
    // A second finger while the menu tracks the first is not claimed.
    begin(2, 100, 100);
    // The unclaimed second finger reaches the layer even though it lands on A.
    EXPECT_EQ(log, (Log { "A+", "layer" }));
    end(2, 100, 100);
    // Lifting the first finger on A ends the tracking with A- and then press A.
    end(1, 100, 100);
    EXPECT_EQ(log, (Log { "A+", "layer", "A-", "press A" }));

    log.clear();
    // A disabled menu claims nothing.
    menu->setEnabled(false);
    begin(3, 100, 100);
    EXPECT_EQ(log, (Log { "layer" }));
    end(3, 100, 100);
    EXPECT_TRUE(asserts.empty());
}

TEST_F(MenuTest, DisabledItemsAndItemsUnderHiddenParentsDoNotReact)
{
    LoggingItem* plain = item("plain", 100, 100);
    CCSprite* disabledPicture = picture();
    LoggingItem* pictured = item("pictured", 200, 100, disabledPicture);
    CCNode* holder = CCNode::create();
    run(CCMenu::create(plain, pictured, nullptr), holder);

    plain->setEnabled(false);
    pictured->setEnabled(false);
    // Without a disabled picture the normal image stays shown; with one, the disabled picture
    // replaces the normal image.
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
    EXPECT_FALSE(pictured->getNormalImage()->isVisible());
    EXPECT_TRUE(disabledPicture->isVisible());
    // Both touches fall through to the layer, one log line each.
    for (float x : { 100.0f, 200.0f }) {
        begin(0, x, 100);
        end(0, x, 100);
    }
    EXPECT_EQ(log, (Log { "layer", "layer" }));

    log.clear();
    pictured->setEnabled(true);
    EXPECT_TRUE(pictured->getNormalImage()->isVisible());
    EXPECT_FALSE(disabledPicture->isVisible());
    // An enabled item under a hidden ancestor is skipped, so the touch falls through.
    holder->setVisible(false);
    begin(0, 200, 100);
    end(0, 200, 100);
    EXPECT_EQ(log, (Log { "layer" }));
    EXPECT_TRUE(asserts.empty());
}

TEST_F(MenuTest, TheEarlierItemInDrawingOrderWinsWhereItemsOverlap)
{
    // Added in the order top, under; "under" has the lower z and so wins.
    LoggingItem* top = item("top", 100, 100);
    // Spans 90 to 130 in x, so (105, 100) lies inside both items.
    LoggingItem* under = item("under", 110, 100);
    CCMenu* menu = run(CCMenu::createWithItem(top));
    // z -1 places under before top once the children are sorted.
    menu->addChild(under, -1);
    director->drawScene(); // sorts the children
    log.clear();

    begin(0, 105, 100);
    end(0, 105, 100);
    EXPECT_EQ(log, (Log { "under+", "under-", "press under" }));
    EXPECT_TRUE(asserts.empty());
}

TEST_F(MenuTest, LeavingTheSceneOrLosingTheHeldItemPressesNothing)
{
    LoggingItem* a = item("A", 100, 100);
    LoggingItem* b = item("B", 200, 100);
    CCMenu* menu = run(CCMenu::create(a, b, nullptr));

    begin(0, 100, 100);
    // The held item leaves the menu mid-touch; it is neither unselected nor pressed afterwards.
    menu->removeChild(a, true);
    move(0, 100, 100);
    end(0, 100, 100);
    EXPECT_EQ(log, (Log { "A+" }));

    log.clear();
    begin(1, 200, 100);
    // Keeps the menu alive after it leaves the scene, so its state can still be read.
    menu->retain();
    // Leaving the running scene while tracking B unselects B and returns the menu to waiting.
    menu->removeFromParentAndCleanup(true);
    EXPECT_EQ(log, (Log { "B+", "B-" }));
    EXPECT_EQ(menu->getState(), CCMenu::kCCMenuStateWaiting);
    // The end arrives after the menu has left, so nothing more is logged.
    end(1, 200, 100);
    EXPECT_EQ(log, (Log { "B+", "B-" }));
    menu->release();
    EXPECT_TRUE(asserts.empty());
}

TEST_F(MenuTest, ItemsKeepTheirPlacesAndTheMenuSitsAtTheWindowCentre)
{
    LoggingItem* items[] = { item("a", 0, 0), item("b", 0, 0), item("c", 0, 0) };
    items[1]->setTag(7);
    CCMenu* menu = CCMenu::create(items[0], items[1], items[2], nullptr);
    ASSERT_NE(menu, nullptr);
    // Not run: by default the menu sits at the window centre, (240, 160), with the window's size.
    EXPECT_TRUE(menu->getPosition().equals(CCPoint(kMenuWidth / 2, kMenuHeight / 2)));
    EXPECT_TRUE(menu->getContentSize().equals(CCSize(kMenuWidth, kMenuHeight)));
    // Items get z orders 0, 1, 2 in the order given to create; the tag set beforehand survives.
    for (int z = 0; z < 3; ++z) {
        EXPECT_EQ(items[z]->getZOrder(), z);
    }
    EXPECT_EQ(items[1]->getTag(), 7);
    // Item a sits at (0, 0) in the centred menu, so (20, 20), the centre of its 40 x 40 box, lands
    // on the window centre.
    EXPECT_TRUE(
        items[0]->convertToWorldSpace(CCPoint(20, 20)).equals(CCPoint(kMenuWidth / 2, kMenuHeight / 2)));

    // Colour and opacity pass to the items' pictures.
    menu->setOpacity(100);
    menu->setColor(ccColor3B { 1, 2, 3 });
    EXPECT_EQ(items[2]->getOpacity(), 100);
    EXPECT_EQ(static_cast<CCSprite*>(items[2]->getSelectedImage())->getOpacity(), 100);
    EXPECT_EQ(items[2]->getColor(), (ccColor3B { 1, 2, 3 }));
    EXPECT_TRUE(asserts.empty());
}

TEST_F(MenuTest, ATogglePressShowsTheNextSubItemBeforeTheListenerHearsIt)
{
    // Records the toggle's selected index at the moment it is pressed.
    struct IndexListener : CCObject {
        std::vector<unsigned> seen;
        void pressed(CCObject* sender)
        {
            seen.push_back(static_cast<CCMenuItemToggle*>(sender)->getSelectedIndex());
        }
    };
    auto* hears = new IndexListener();
    // Sub-items have no target of their own; only the toggle's listener hears presses.
    CCMenuItemSprite* on = CCMenuItemSprite::create(picture(), nullptr, nullptr);
    CCMenuItemSprite* off = CCMenuItemSprite::create(picture(), nullptr, nullptr);
    CCMenuItemToggle* toggle
        = CCMenuItemToggle::create(hears, menu_selector(IndexListener::pressed), on, off, nullptr);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getChildByTag(CCMenuItemToggle::kCurrentItemTag), on);
    // The toggle takes its size from its sub-items, 40 x 40 here.
    EXPECT_TRUE(toggle->getContentSize().equals(CCSize(40, 40)));
    toggle->setPosition(CCPoint(100, 100));
    run(CCMenu::create(toggle, nullptr));

    for (int press = 0; press < 3; ++press) {
        begin(0, 100, 100);
        // While the finger is down, the current sub-item is the selected one.
        EXPECT_TRUE(on->isSelected() || off->isSelected());
        end(0, 100, 100);
    }
    // Each press advances the index before calling the listener: 0 to 1, 1 to 0, 0 to 1.
    EXPECT_EQ(hears->seen, (std::vector<unsigned> { 1, 0, 1 }));
    EXPECT_EQ(toggle->getChildByTag(CCMenuItemToggle::kCurrentItemTag), off);
    // Only the current sub-item is a child of the toggle; on has been swapped out.
    EXPECT_EQ(on->getParent(), nullptr);
    EXPECT_FALSE(off->isSelected());

    // Disabling the toggle disables its sub-items too, and activate() on a disabled item calls
    // nobody.
    toggle->setEnabled(false);
    EXPECT_FALSE(on->isEnabled());
    toggle->activate();
    EXPECT_EQ(hears->seen.size(), 3u);
    // Made with new: this is the test's one reference.
    hears->release();
    EXPECT_TRUE(asserts.empty());
}

TEST_F(MenuTest, WhatAMenuCannotTakeIsReportedAndRefused)
{
    // A null array gives an empty menu, so its children may still be null below.
    CCMenu* menu = CCMenu::createWithArray(nullptr);
    ASSERT_NE(menu, nullptr);
    // A sprite is not a menu item: the menu reports it from addChild and does not add it.
    menu->addChild(CCSprite::spriteWithTexture(texture));
    EXPECT_EQ(menu->getChildren() ? menu->getChildren()->count() : 0u, 0u);
    EXPECT_EQ(asserts.functions(), (std::vector<std::string> { "addChild" }));

    // A null normal sprite makes creation fail with a report.
    EXPECT_EQ(CCMenuItemSprite::create(nullptr, picture(), nullptr), nullptr);
    EXPECT_EQ(asserts.functions().back(), "initWithNormalSprite");
    // A picture file that does not exist gives no item.
    EXPECT_EQ(CCMenuItemImage::create("no-such-picture.png", nullptr, nullptr, nullptr), nullptr);

    // Moves and ends of touches the menu never claimed.
    CCTouch stray;
    // Each call for an unclaimed touch files one report, in call order, and leaves the state at
    // waiting.
    menu->ccTouchMoved(&stray, nullptr);
    menu->ccTouchEnded(&stray, nullptr);
    menu->ccTouchCancelled(&stray, nullptr);
    const std::vector<std::string>& reports = asserts.functions();
    EXPECT_EQ(std::vector<std::string>(reports.end() - 3, reports.end()),
        (std::vector<std::string> { "ccTouchMoved", "ccTouchEnded", "ccTouchCancelled" }));
    EXPECT_EQ(menu->getState(), CCMenu::kCCMenuStateWaiting);
}

} // namespace
