// The end of a run, whatever is open: the running scene leaves the stage
// (every node's onExit and cleanup) while the director's dispatchers and
// scheduler are still there, and only then do they go. The panel here is
// built like the game's: a layer that takes touches and the back key, holds
// a menu, and removes its children when it is destroyed, so a panel that
// outlived the dispatchers would leave the stage into freed memory.
#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "tests/engine2d/director/FrameLoopFixture.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

namespace {

using namespace engine2d;
using velorin_test::FrameLoopTest;

// What the panels saw as they left the stage, and how many are alive.
struct PanelLog {
    int alive = 0;
    int exits = 0;
    // Exits that found a dispatcher or the scheduler gone.
    int exitsWithoutParts = 0;
};
PanelLog g_panels;

class Panel : public CCLayer {
public:
    Panel() { ++g_panels.alive; }
    ~Panel() override
    {
        removeAllChildrenWithCleanup(true);
        --g_panels.alive;
    }

    bool init() override
    {
        if (!CCLayer::init()) {
            return false;
        }
        setKeypadEnabled(true);
        setTouchEnabled(true);
        addChild(CCMenu::createWithArray(nullptr));
        return true;
    }

    void onExit() override
    {
        CCDirector* director = CCDirector::sharedDirector();
        ++g_panels.exits;
        if (!director->getKeypadDispatcher() || !director->getTouchDispatcher() || !director->getScheduler()) {
            ++g_panels.exitsWithoutParts;
        }
        CCLayer::onExit();
    }

    void keyBackClicked() override { }
};

class DirectorEndTest : public FrameLoopTest {
protected:
    void SetUp() override
    {
        FrameLoopTest::SetUp();
        g_panels = {};
    }

    // A scene with a panel open on it, and a second panel on the scene kept
    // under it, shown for a frame; the director holds them alone.
    void showPanels()
    {
        CCScene* under = CCScene::create();
        auto* kept = new Panel();
        kept->init();
        under->addChild(kept);
        kept->release();
        director->runWithScene(under);
        refresh();

        CCScene* shown = CCScene::create();
        auto* panel = new Panel();
        panel->init();
        shown->addChild(panel);
        panel->release();
        director->pushScene(shown);
        refresh();
        ASSERT_EQ(g_panels.alive, 2);
        ASSERT_EQ(g_panels.exits, 1) << "the scene under the shown one has left the stage";
        ASSERT_EQ(director->getKeypadDispatcher()->getDelegates()->count(), 1u);
    }
};

TEST_F(DirectorEndTest, EndingAtOnceTakesEveryPanelOffTheStageBeforeThePartsGo)
{
    showPanels();
    director->endNow();
    EXPECT_EQ(g_panels.exits, 2);
    EXPECT_EQ(g_panels.exitsWithoutParts, 0);
    EXPECT_EQ(director->getKeypadDispatcher()->getDelegates()->count(), 0u);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(g_panels.alive, 0) << "nothing holds a panel once the run has ended";
    EXPECT_EQ(asserts.count(), 0) << asserts.lastMessage();

    // Ending twice (the game ended the director, then the run ends) is
    // harmless.
    director->endNow();
    EXPECT_EQ(g_panels.exits, 2);
}

// A program that stops without ending the director: its destruction at the
// process's end takes the scene off the stage before the dispatchers go. Run
// in a child that destroys the director as the process's end would, and
// leaves at once.
TEST_F(DirectorEndTest, DestroyingADirectorStillShowingAPanelTakesThePanelOffTheStageFirst)
{
    showPanels();
    EXPECT_TRUE(velorin_test::passesInChild([this] {
        director->~CCDirector();
        return g_panels.exits == 2 && g_panels.exitsWithoutParts == 0 && g_panels.alive == 0;
    }));
}

} // namespace
