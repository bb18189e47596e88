/*
 * Checks that a layer's touch, accelerometer and keypad registrations follow its running state,
 * through the director's shared dispatchers. Layers come from a fixture helper that keeps one
 * reference to each. The tear-down drains the pool, then requires each layer to be stopped and to
 * hold exactly that one reference, so a dispatcher that kept a handler fails the test. Touches go
 * out as a single began event, and the layers write their names into a shared log whose order
 * shows which handler heard first.
 */
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCSet.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/AccelerometerDispatcher.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;

namespace {

// Writes its name into a shared log for every set of touches it hears.
class TouchLayer : public CCLayer {
public:
    // The log is borrowed from the fixture and has to outlive the layer.
    TouchLayer(std::string name, std::vector<std::string>* log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }

    void ccTouchesBegan(CCSet*, void*) override { m_log->push_back(m_name); }

private:
    std::string m_name;
    std::vector<std::string>* m_log;
};

class CCLayerTest : public velorin_test::EngineObjectTest {
protected:
    void TearDown() override
    {
        // Handlers of removed registrations wait in the pool until the frame ends.
        drain();
        for (CCLayer* layer : m_layers) {
            EXPECT_FALSE(layer->isRunning());
            // A count above 1 means a dispatcher still holds the layer after its registration
            // should have gone.
            EXPECT_EQ(layer->retainCount(), 1u) << "still held by a dispatcher";
            layer->release();
        }
        EngineObjectTest::TearDown();
    }

    TouchLayer* layer(const std::string& name)
    {
        // Made with new: this is the fixture's one reference, released in TearDown.
        auto* layer = new TouchLayer(name, &log);
        EXPECT_TRUE(layer->init());
        m_layers.push_back(layer);
        return layer;
    }

    // One began event through the director's touch dispatcher; what it logged.
    std::vector<std::string> touch()
    {
        CCTouch* touch = new CCTouch();
        // Touch id 0 at (10, 10). TouchLayer logs without looking at the point, so only the
        // registrations decide the result.
        touch->setTouchPoint(0, 10, 10);
        CCSet touches;
        touches.addObject(touch);
        touch->release();
        // Cleared just before dispatch, so the returned log holds only this event's receivers.
        log.clear();
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesBegan(&touches, nullptr);
        return log;
    }

    static unsigned keypadReceivers(CCKeypadDelegate* delegate)
    {
        CCArray* handlers = CCDirector::sharedDirector()->getKeypadDispatcher()->getDelegates();
        // Counts every match instead of stopping at the first one, so a duplicate registration
        // shows as 2.
        unsigned found = 0;
        for (unsigned i = 0; i < handlers->count(); ++i) {
            if (static_cast<CCKeypadHandler*>(handlers->objectAtIndex(i))->getDelegate() == delegate) {
                ++found;
            }
        }
        return found;
    }

    static CCAccelerometerDelegate* accelerometerReceiver()
    {
        // A single delegate slot: the current receiver, or null when nobody listens.
        return AccelerometerDispatcher::sharedAccelerometerDispather()->getDelegate();
    }

    using Log = std::vector<std::string>;
    Log log;

private:
    std::vector<CCLayer*> m_layers;
};

TEST_F(CCLayerTest, LayersAndScenesCoverTheWindowFromTheLowerLeftCorner)
{
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    CCNode* nodes[] = { CCLayer::create(), CCScene::create() };
    for (CCNode* node : nodes) {
        ASSERT_NE(node, nullptr);
        // Both start at the window's size with a centred anchor that is not relative, so the
        // anchor does not shift the box. At position (0, 0), a 100 x 50 node spans (0, 0) to (100,
        // 50).
        EXPECT_TRUE(node->getContentSize().equals(window));
        EXPECT_FLOAT_EQ(node->getAnchorPoint().x, 0.5f);
        EXPECT_FLOAT_EQ(node->getAnchorPoint().y, 0.5f);
        EXPECT_FALSE(node->getIsRelativeAnchorPoint());

        node->setContentSize(CCSize(100, 50));
        node->setPosition(CCPoint(0, 0));
        EXPECT_TRUE(node->boundingBox().equals(CCRect(0, 0, 100, 50)));
    }
    CCLayer* plain = static_cast<CCLayer*>(nodes[0]);
    EXPECT_FALSE(plain->isTouchEnabled());
    EXPECT_FALSE(plain->isAccelerometerEnabled());
    EXPECT_FALSE(plain->isKeypadEnabled());
}

TEST_F(CCLayerTest, TouchRegistrationFollowsTheLayerInAndOutOfTheRunningScene)
{
    TouchLayer* a = layer("a");
    a->setTouchEnabled(true);
    // Enabled but not running, so nothing is registered yet.
    EXPECT_EQ(touch(), Log {});

    a->onEnter();
    EXPECT_EQ(touch(), Log { "a" });

    a->onExit();
    EXPECT_EQ(touch(), Log {});
    // onExit stops delivery without clearing the enabled flag.
    EXPECT_TRUE(a->isTouchEnabled());
    // No report means the dispatcher saw neither a duplicate nor a missing registration.
    EXPECT_TRUE(asserts.empty());
}

TEST_F(CCLayerTest, TogglingTouchWhileRunningActsAtOnceAndRepeatsChangeNothing)
{
    TouchLayer* a = layer("a");
    a->onEnter();
    EXPECT_EQ(touch(), Log {});

    // While running, the setter registers at once; the repeated call must not add a second
    // handler, which the single log entry and the empty reports confirm.
    a->setTouchEnabled(true);
    a->setTouchEnabled(true);
    EXPECT_EQ(touch(), Log { "a" });

    a->setTouchEnabled(false);
    a->setTouchEnabled(false);
    EXPECT_EQ(touch(), Log {});

    a->onExit();
    // A second registration or a removal of nothing would have been reported.
    EXPECT_TRUE(asserts.empty());
}

TEST_F(CCLayerTest, ParentLayerRegistersBeforeTheLayersItHolds)
{
    TouchLayer* parent = layer("parent");
    TouchLayer* child = layer("child");
    parent->setTouchEnabled(true);
    child->setTouchEnabled(true);
    parent->addChild(child);

    parent->onEnter();
    // Among equal priorities the latest registration hears first.
    EXPECT_EQ(touch(), (Log { "child", "parent" }));

    // Leaves the scene first, then takes the child out so the parent's hold goes and TearDown
    // finds one reference on each layer.
    parent->onExit();
    parent->removeChild(child, true);
}

TEST_F(CCLayerTest, AccelerometerAndKeypadFollowTheLayer)
{
    TouchLayer* a = layer("a");
    a->setAccelerometerEnabled(true);
    a->setKeypadEnabled(true);
    EXPECT_NE(accelerometerReceiver(), a);
    EXPECT_EQ(keypadReceivers(a), 0u);

    a->onEnter();
    EXPECT_EQ(accelerometerReceiver(), a);
    EXPECT_EQ(keypadReceivers(a), 1u);

    // Disabling while running unregisters at once.
    a->setAccelerometerEnabled(false);
    a->setKeypadEnabled(false);
    EXPECT_EQ(accelerometerReceiver(), nullptr);
    EXPECT_EQ(keypadReceivers(a), 0u);

    a->setAccelerometerEnabled(true);
    a->setKeypadEnabled(true);
    // Repeated on purpose: the keypad must not get a second handler.
    a->setKeypadEnabled(true);
    EXPECT_EQ(accelerometerReceiver(), a);
    EXPECT_EQ(keypadReceivers(a), 1u);

    a->onExit();
    EXPECT_EQ(accelerometerReceiver(), nullptr);
    EXPECT_EQ(keypadReceivers(a), 0u);
}

TEST_F(CCLayerTest, InitTurnsTouchAndAccelerometerOffButKeepsTheKeypad)
{
    TouchLayer* a = layer("a");
    a->setTouchEnabled(true);
    a->setAccelerometerEnabled(true);
    a->setKeypadEnabled(true);
    // A second init on a layer that already has flags set.
    ASSERT_TRUE(a->init());
    EXPECT_FALSE(a->isTouchEnabled());
    EXPECT_FALSE(a->isAccelerometerEnabled());
    EXPECT_TRUE(a->isKeypadEnabled());
}

TEST_F(CCLayerTest, DefaultSingleTouchCallbackReportsAndClaimsTheTouch)
{
    TouchLayer* a = layer("a");
    CCTouch touch;
    // The base single-touch callback files one report and still returns true, so it claims the
    // touch.
    EXPECT_TRUE(a->ccTouchBegan(&touch, nullptr));
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_TRUE(lastReportFrom("ccTouchBegan"));
}

} // namespace
