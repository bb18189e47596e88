#include "engine2d/support/CCNotificationCenter.h"

#include "tests/support/EngineObjectTest.h"

namespace {

using namespace engine2d;
using velorin_test::LiveObject;

class Listener : public LiveObject {
public:
    void first(CCObject*) { }
    void second(CCObject*) { }
};

class NotificationCenterTest : public velorin_test::EngineObjectTest {
protected:
    void TearDown() override
    {
        CCNotificationCenter::purgeNotificationCenter();
        drain();
        a->release();
        b->release();
        EngineObjectTest::TearDown();
    }

    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    Listener* a = new Listener();
    Listener* b = new Listener();
};

constexpr const char* kForeground = "event_come_to_foreground";

TEST_F(NotificationCenterTest, OneRegistrationPerTargetAndName)
{
    centre->addObserver(a, callfuncO_selector(Listener::first), kForeground, nullptr);
    centre->addObserver(a, callfuncO_selector(Listener::second), kForeground, b);
    drain();
    EXPECT_TRUE(centre->observerExisted(a, kForeground));
    EXPECT_FALSE(centre->observerExisted(a, "other"));
    EXPECT_FALSE(centre->observerExisted(b, kForeground));
    // Neither the target nor the sender is retained.
    EXPECT_EQ(a->retainCount(), 1u);
    EXPECT_EQ(b->retainCount(), 1u);

    centre->removeObserver(a, kForeground);
    EXPECT_FALSE(centre->observerExisted(a, kForeground));
}

TEST_F(NotificationCenterTest, RemovingOneTargetLeavesTheOthersAndUnknownNamesAreIgnored)
{
    centre->addObserver(a, callfuncO_selector(Listener::first), kForeground, nullptr);
    centre->addObserver(b, callfuncO_selector(Listener::first), kForeground, nullptr);
    centre->addObserver(a, callfuncO_selector(Listener::first), "other", nullptr);
    centre->removeObserver(a, "never registered");
    centre->removeObserver(a, nullptr);
    centre->removeObserver(a, kForeground);
    EXPECT_FALSE(centre->observerExisted(a, kForeground));
    EXPECT_TRUE(centre->observerExisted(a, "other"));
    EXPECT_TRUE(centre->observerExisted(b, kForeground));
}

TEST_F(NotificationCenterTest, PurgeGivesANewEmptyCentre)
{
    centre->addObserver(a, callfuncO_selector(Listener::first), kForeground, nullptr);
    CCNotificationCenter::purgeNotificationCenter();
    CCNotificationCenter* fresh = CCNotificationCenter::sharedNotificationCenter();
    EXPECT_FALSE(fresh->observerExisted(a, kForeground));
    EXPECT_TRUE(asserts.empty());
}

} // namespace
