// The back key on a running scene goes to the one panel the player sees on
// top, however the panels were stacked and registered.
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
        m_heard->push_back(m_name);
        if (onBack) {
            onBack();
        }
    }

    std::function<void()> onBack;

private:
    std::string m_name;
    std::vector<std::string>* m_heard;
};

class BackKeyRouteTest : public velorin_test::FrameLoopTest {
protected:
    KeyPanel* panel(const std::string& name)
    {
        return panels[name] = new KeyPanel(name, &heard);
    }

    // Shows the scene and presses the back key once.
    std::vector<std::string> press(CCScene* scene)
    {
        if (director->getRunningScene()) {
            director->replaceScene(scene);
        } else {
            director->runWithScene(scene);
        }
        refresh();
        heard.clear();
        EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
        return heard;
    }

    std::vector<std::string> heard;
    std::map<std::string, KeyPanel*> panels;
};

} // namespace

TEST_F(BackKeyRouteTest, OnlyThePanelDrawnOnTopHearsTheKey)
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
        { "the higher panel, though it came first",
            [&](CCScene* s) {
                s->addChild(panel("a"), 2);
                s->addChild(panel("b"), 1);
            },
            "a" },
        { "a hidden panel is passed over",
            [&](CCScene* s) {
                s->addChild(panel("a"));
                s->addChild(panel("b"), 1);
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
                panels["a"]->addChild(panel("dialog"), 10);
            },
            "dialog" },
        { "a panel drawn under its parent is not",
            [&](CCScene* s) {
                s->addChild(panel("a"));
                panels["a"]->addChild(panel("under"), -1);
            },
            "a" },
        { "a higher sibling is over a panel's children",
            [&](CCScene* s) {
                s->addChild(panel("a"));
                panels["a"]->addChild(panel("dialog"), 10);
                s->addChild(panel("b"), 1);
            },
            "b" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panels.clear();
        CCScene* scene = CCScene::create();
        c.build(scene);
        EXPECT_EQ(press(scene), std::vector<std::string> { c.hears });
    }
}

// A panel that closes itself on the key hands the next key to the one
// under it; the one under it heard nothing the first time.
TEST_F(BackKeyRouteTest, APanelThatClosesOnTheKeyHandsTheNextToThePanelUnderIt)
{
    CCScene* scene = CCScene::create();
    scene->addChild(panel("menu"));
    scene->addChild(panel("map"), 1);
    panels["map"]->onBack = [&] { panels["map"]->removeFromParentAndCleanup(true); };
    EXPECT_EQ(press(scene), std::vector<std::string> { "map" });
    EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
    EXPECT_EQ(heard, (std::vector<std::string> { "map", "menu" }));
}
