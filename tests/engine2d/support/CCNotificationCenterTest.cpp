/*
 * Tests CCNotificationCenter registration, lookup, removal, posting and purging, using Listener
 * objects as targets. Each test starts from the shared centre and two listeners, a and b, that the
 * fixture creates. TearDown purges the centre before draining and releasing the listeners.
 * Listener::heard records the object each post passes and can remove another listener's "news"
 * registration from inside a post.
 */
#include "engine2d/support/CCNotificationCenter.h"

#include "tests/support/EngineObjectTest.h"

#include <vector>

namespace {

using namespace engine2d;
using velorin_test::LiveObject;

class Listener : public LiveObject {
public:
    // first and second do nothing; they exist only to be registered.
    void first(CCObject*) { }
    void second(CCObject*) { }
    void heard(CCObject* object)
    {
        senders.push_back(object);
        // When stopOther is set, this call removes that listener's "news" registration while a
        // post is still being delivered.
        if (stopOther) {
            CCNotificationCenter::sharedNotificationCenter()->removeObserver(stopOther, "news");
        }
    }

    std::vector<CCObject*> senders;
    Listener* stopOther = nullptr;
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

    // Fetched when the fixture is built, before any purge a test may do.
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

    // One removal leaves nothing behind, so the second addObserver for the same target and name
    // did not add another entry.
    centre->removeObserver(a, kForeground);
    EXPECT_FALSE(centre->observerExisted(a, kForeground));
}

TEST_F(NotificationCenterTest, RemovingOneTargetLeavesTheOthersAndUnknownNamesAreIgnored)
{
    centre->addObserver(a, callfuncO_selector(Listener::first), kForeground, nullptr);
    centre->addObserver(b, callfuncO_selector(Listener::first), kForeground, nullptr);
    centre->addObserver(a, callfuncO_selector(Listener::first), "other", nullptr);
    centre->removeObserver(a, "never registered");
    // Removals with an unknown name or a null name are ignored; only the kForeground removal has
    // an effect.
    centre->removeObserver(a, nullptr);
    centre->removeObserver(a, kForeground);
    EXPECT_FALSE(centre->observerExisted(a, kForeground));
    EXPECT_TRUE(centre->observerExisted(a, "other"));
    EXPECT_TRUE(centre->observerExisted(b, kForeground));
}

TEST_F(NotificationCenterTest, PostCallsTheObserversOfTheNameWhoseObjectMatches)
{
    // c is owned by this test and is released at its end, after its registration is removed and
    // the pool is drained.
    Listener* c = new Listener();
    centre->addObserver(a, callfuncO_selector(Listener::heard), "news", nullptr);
    centre->addObserver(b, callfuncO_selector(Listener::heard), "news", c);
    centre->addObserver(c, callfuncO_selector(Listener::heard), "other", nullptr);

    centre->postNotification("news");
    centre->postNotification("news", c);
    centre->postNotification("unheard", c);
    // a was registered with a null object, so it hears both "news" posts. b, filtered on c, hears
    // only the post made with c. Nobody hears "unheard", and c hears nothing because it listens
    // only to "other".
    EXPECT_EQ(a->senders, (std::vector<CCObject*> { nullptr, c }));
    EXPECT_EQ(b->senders, std::vector<CCObject*> { c });
    EXPECT_TRUE(c->senders.empty());

    // An observer removed by an earlier one's call is not called any more.
    a->stopOther = b;
    // The expected counts require a, registered first, to be called before b. a's call then
    // removes b, so b stays at one sender.
    centre->postNotification("news", c);
    EXPECT_EQ(a->senders.size(), 3u);
    EXPECT_EQ(b->senders.size(), 1u);
    centre->removeObserver(c, "other");
    drain();
    c->release();
}

TEST_F(NotificationCenterTest, PurgeGivesANewEmptyCentre)
{
    centre->addObserver(a, callfuncO_selector(Listener::first), kForeground, nullptr);
    CCNotificationCenter::purgeNotificationCenter();
    CCNotificationCenter* fresh = CCNotificationCenter::sharedNotificationCenter();
    EXPECT_FALSE(fresh->observerExisted(a, kForeground));
    // Purging while a is still registered raises no assertion report.
    EXPECT_TRUE(asserts.empty());
}

} // namespace
