// The back key on a running scene goes to the one panel on top: the shown
// panel opened last, the views over the GL view before the scene, however
// the panels were put in the tree.
#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "tests/engine2d/director/FrameLoopFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

// A panel that answers the back key by writing its name down.
class KeyPanel : public CCLayer {
public:
    // init() comes first so the layer is ready before keypad delivery is turned on. autorelease()
    // lets the node that adopts the panel become its owner; the panels map holds only raw
    // pointers.
    KeyPanel(std::string name, std::vector<std::string>* heard)
        : m_name(std::move(name))
        , m_heard(heard)
    {
        init();
        setKeypadEnabled(true);
        autorelease();
    }

    void keyBackClicked() override
    {
        // The name is written before onBack runs, so a callback that removes this panel still
        // leaves its name in the list.
        m_heard->push_back(m_name);
        if (onBack) {
            onBack();
        }
    }

    std::function<void()> onBack;

private:
    std::string m_name;
    // Not owned: it points at the fixture's heard list, which outlives every panel.
    std::vector<std::string>* m_heard;
};

class BackKeyRouteTest : public velorin_test::FrameLoopTest {
protected:
    KeyPanel* panel(const std::string& name)
    {
        // A panel made under an existing name replaces that entry. The returned panel has no
        // parent yet; the case decides where it goes.
        return panels[name] = new KeyPanel(name, &heard);
    }

    // A new empty scene, running: the panels a case adds to it open in
    // the order it adds them.
    CCScene* show()
    {
        CCScene* scene = CCScene::create();
        // A scene is already running after the first case, so later cases replace it rather than
        // start a new run.
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        refresh();
        return scene;
    }

    // Presses the back key once.
    std::vector<std::string> press()
    {
        // refresh() first takes in the panels added since show(). heard is cleared so the result
        // holds only this press, and dispatchBackKey must report that someone answered.
        refresh();
        heard.clear();
        EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
        return heard;
    }

    std::vector<std::string> heard;
    std::map<std::string, KeyPanel*> panels;
    // Each case gets a new one, which is handed to the director as the node over the GL view.
    CCNode* overlay = nullptr;
};

} // namespace

TEST_F(BackKeyRouteTest, OnlyThePanelOnTopHearsTheKey)
{
    struct Case {
        const char* name;
        std::function<void(CCScene*)> build;
        std::string hears;
    };
    const Case cases[] = {
        { "the later of two panels at one depth",
            [&](CCScene* s) {
                s->addChild(panel("a"));
                s->addChild(panel("b"));
            },
            "b" },
        { "the panel opened later, though drawn lower",
            [&](CCScene* s) {
                s->addChild(panel("a"), 2);
                // b has the lower z order, yet it was added later, so it is the one on top.
                s->addChild(panel("b"), 1);
            },
            "b" },
        { "a dialog opened in the play layer, under the layer of the scene's own receiver",
            [&](CCScene* s) {
                CCNode* play = CCNode::create();
                CCNode* hud = CCNode::create();
                s->addChild(play, 0);
                s->addChild(hud, 10);
                hud->addChild(panel("bar"));
                // z 120 orders the dialog only among play's children. The dialog still sits in a
                // layer below hud, but it was opened after bar.
                play->addChild(panel("dialog"), 120);
            },
            "dialog" },
        { "a hidden panel is passed over",
            [&](CCScene* s) {
                s->addChild(panel("a"));
                s->addChild(panel("b"), 1);
                // The panel is hidden after it was added, and the key skips it.
                panels["b"]->setVisible(false);
            },
            "a" },
        { "a panel inside a hidden node is passed over",
            [&](CCScene* s) {
                CCNode* hidden = CCNode::create();
                hidden->setVisible(false);
                hidden->addChild(panel("c"));
                s->addChild(hidden, 3);
                s->addChild(panel("a"));
            },
            "a" },
        { "a panel opened on a panel is over it",
            [&](CCScene* s) {
                s->addChild(panel("a"));
                // The dialog is a child of panel a.
                panels["a"]->addChild(panel("dialog"), 10);
            },
            "dialog" },
        { "a panel opened after a panel's dialog is over both",
            [&](CCScene* s) {
                s->addChild(panel("a"));
                panels["a"]->addChild(panel("dialog"), 10);
                s->addChild(panel("b"), 1);
            },
            "b" },
        { "a panel over the GL view is over the scene's, though opened first",
            [&](CCScene* s) {
                // The picker is opened before either scene panel, yet the overlay outranks the
                // scene.
                overlay->addChild(panel("picker"));
                s->addChild(panel("bar"));
                s->addChild(panel("dialog"), 1);
            },
            "picker" },
        { "a hidden panel over the GL view is passed over",
            [&](CCScene* s) {
                overlay->addChild(panel("picker"));
                // Hiding the overlay node hides the picker inside it.
                overlay->setVisible(false);
                s->addChild(panel("bar"));
            },
            "bar" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The map is cleared because the previous case's scene is replaced, so its panels are no
        // longer usable.
        panels.clear();
        overlay = CCNode::create();
        director->setOverlayNode(overlay);
        c.build(show());
        // A list of exactly one name means the key reached one panel and no other.
        EXPECT_EQ(press(), std::vector<std::string> { c.hears });
        // The overlay is taken off again so the second test starts without one.
        director->setOverlayNode(nullptr);
    }
}

// A panel that closes itself on the key hands the next key to the one
// under it; the one under it heard nothing the first time.
TEST_F(BackKeyRouteTest, APanelThatClosesOnTheKeyHandsTheNextToThePanelUnderIt)
{
    CCScene* scene = show();
    scene->addChild(panel("menu"));
    scene->addChild(panel("map"), 1);
    // Removing the panel from inside its own answer takes it out of the route for the next key.
    panels["map"]->onBack = [&] { panels["map"]->removeFromParentAndCleanup(true); };
    EXPECT_EQ(press(), std::vector<std::string> { "map" });
    // This goes straight to the dispatcher, skipping press(), so heard is not cleared and the
    // second name is appended after "map".
    EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
    EXPECT_EQ(heard, (std::vector<std::string> { "map", "menu" }));
}
