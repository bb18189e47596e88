// The framework's object model: defaults, retained links, the actor's
// update order and its two bound objects, and the stub coder.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"
#include "framework/CCCoder.h"
#include "framework/QNActor.h"
#include "framework/QNOption.h"
#include "framework/QNSwipe.h"
#include "tests/support/EngineObjectTest.h"
#include "tests/support/LiveObject.h"

using namespace engine2d;

namespace {

// Holds the names of updated children in the order their update ran; it is shared by every test
// here, so the ordering test clears it before use.
std::vector<std::string> g_order;

// Records its own name on each update, which makes the order of an actor's child updates visible
// in g_order.
class Child : public QNGameObject {
public:
    explicit Child(std::string name) { setName(name); }
    void update(float) override { g_order.push_back(getName()); }
};

class ProbeActor : public QNActor {
public:
    // Retains the node it creates and releases it in the destructor, so the actor holds its node
    // for its whole life.
    ProbeActor()
    {
        m_node = CCNode::create();
        m_node->retain();
    }
    ~ProbeActor() override { m_node->release(); }
    CCNode* getNode() override { return m_node; }
    CCNode* node() const { return m_node; }

private:
    CCNode* m_node;
};

// Purges the shared swipe and option before the base teardown, because the option test below makes
// them and they live for the whole process.
class FrameworkObjectTest : public velorin_test::EngineObjectTest {
protected:
    void TearDown() override
    {
        QNControl::purgeSharedSwipe();
        QNOption::purgeSharedOption();
        EngineObjectTest::TearDown();
    }
};

// A bare object starts with scale (0, 0); only init gives it (1, 1) and the definition name. The
// actor's init is expected to leave both untouched, so its scale stays (0, 0) and its definition
// stays empty.
TEST_F(FrameworkObjectTest, AGameObjectStartsEmptyAndInitSetsItsScale)
{
    QNGameObject object;
    EXPECT_TRUE(object.getScale().equals(CCPoint(0, 0)));
    EXPECT_TRUE(object.getPosition().equals(CCPoint(0, 0)));
    EXPECT_EQ(object.getRotation(), 0);
    EXPECT_EQ(object.getZ(), 0);
    EXPECT_FALSE(object.isEnable());
    EXPECT_EQ(object.getGroup(), "");
    EXPECT_EQ(object.getBindClass(), "");
    EXPECT_EQ(object.definitionName(), "");
    EXPECT_EQ(object.getParentObject(), nullptr);
    EXPECT_EQ(object.getChildren(), nullptr);
    EXPECT_TRUE(object.init("SharkActor"));
    EXPECT_TRUE(object.getScale().equals(CCPoint(1, 1)));
    EXPECT_EQ(object.definitionName(), "SharkActor");

    ProbeActor actor;
    EXPECT_TRUE(actor.init("SharkActor"));
    EXPECT_TRUE(actor.getScale().equals(CCPoint(0, 0)));
    EXPECT_EQ(actor.definitionName(), "");
}

// The object retains its parent once: the count goes from 1 (from new) to 2. Setting the same
// parent again must not retain twice, and clearing it gives the one retain back.
TEST_F(FrameworkObjectTest, SettingTheHeldParentAgainChangesNothing)
{
    QNGameObject child;
    auto* parent = new QNGameObject();
    child.setParentObject(parent);
    EXPECT_EQ(parent->retainCount(), 2u);
    child.setParentObject(parent);
    EXPECT_EQ(parent->retainCount(), 2u);
    child.setParentObject(nullptr);
    EXPECT_EQ(parent->retainCount(), 1u);
    parent->release();
}

TEST_F(FrameworkObjectTest, AnActorUpdatesItsChildrenInOrderThenTurnsItsNode)
{
    g_order.clear();
    ProbeActor actor;
    CCArray* children = CCArray::create();
    for (const char* name : { "first", "second", "third" }) {
        auto* child = new Child(name);
        children->addObject(child);
        // Drops the reference from new once the array holds the child, so the array's hold is what
        // keeps it alive.
        child->release();
    }
    actor.setChildren(children);
    // Calls the QNGameObject version by name, so only the stored rotation changes; the node can
    // reach 30 only through update.
    actor.QNGameObject::setRotation(30);
    actor.update(0.1f);
    EXPECT_EQ(g_order, (std::vector<std::string> { "first", "second", "third" }));
    EXPECT_EQ(actor.node()->getRotation(), 30);
}

// The actor reports a setPosition call and ignores it. Its position comes from its node through
// syncPosition, and flag B stays false whatever is set.
TEST_F(FrameworkObjectTest, AnActorKeepsItsPositionAndReportsThePlacement)
{
    ProbeActor actor;
    actor.setPosition(CCPoint(5, 5));
    EXPECT_TRUE(lastReportFrom("setPosition"));
    EXPECT_TRUE(actor.getPosition().equals(CCPoint(0, 0)));
    actor.node()->setPosition(CCPoint(7, 8));
    EXPECT_TRUE(actor.syncPosition().equals(CCPoint(7, 8)));
    actor.setFlagB(true);
    EXPECT_FALSE(actor.getFlagB());
}

// The test drops its own reference to a, so the actor's hold is a's last. After cleaning, one
// LiveObject is still alive (b, held by the test), and a second clean releases nothing more.
TEST_F(FrameworkObjectTest, CleaningResourcesLetsGoOfBothBoundObjectsOnce)
{
    auto* a = new velorin_test::LiveObject();
    auto* b = new velorin_test::LiveObject();
    {
        ProbeActor actor;
        actor.cleanResources();
        actor.setBoundObjectA(a);
        actor.setBoundObjectB(b);
        a->release();
        actor.cleanResources();
        EXPECT_EQ(velorin_test::LiveObject::alive(), 1);
        EXPECT_EQ(b->retainCount(), 1u);
        actor.cleanResources();
        EXPECT_EQ(b->retainCount(), 1u);
        // Binds b again just before the actor's scope ends; afterwards b must be left with only
        // the test's reference.
        actor.setBoundObjectA(b);
    }
    EXPECT_EQ(b->retainCount(), 1u);
    b->release();
}

// Each decode reports and answers a zero value. initWithCoder still succeeds and keeps the name
// and group that were set before it.
TEST_F(FrameworkObjectTest, TheCoderIsAStubThatReportsAndAnswersEmpty)
{
    CCCoder coder;
    EXPECT_TRUE(coder.decodeCCPointForKey("position").equals(CCPoint(0, 0)));
    EXPECT_TRUE(lastReportFrom("decodeCCPointForKey"));
    EXPECT_EQ(coder.decodeObjectForKey("name"), nullptr);
    EXPECT_EQ(coder.decodeIntForKey("z"), 0);
    EXPECT_FALSE(coder.decodeBoolForKey("enable"));
    coder.encodeInt(3, "z");
    EXPECT_TRUE(lastReportFrom("encodeInt"));

    QNGameObject object;
    object.setName("kept");
    object.setGroup("GroupFishActor");
    EXPECT_TRUE(object.initWithCoder(&coder));
    EXPECT_EQ(object.getName(), "kept");
    EXPECT_EQ(object.getGroup(), "GroupFishActor");
}

// Changing the option's control type makes the shared swipe of that type; after a purge, a fresh
// option starts again at 0.
TEST_F(FrameworkObjectTest, TheSharedOptionMakesTheControlOfItsType)
{
    QNOption* option = QNOption::sharedOption();
    EXPECT_EQ(option->getControlType(), 0);
    option->setControlType(1);
    EXPECT_EQ(QNSwipe::sharedSwipe()->getType(), 1);
    QNOption::purgeSharedOption();
    EXPECT_EQ(QNOption::sharedOption()->getControlType(), 0);
}

} // namespace
