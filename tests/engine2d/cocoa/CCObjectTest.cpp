/*
 * Tests the base object: ids, retain counts, copying and equality, member selectors, and the
 * autorelease pools run by the shared pool manager. The fixture's drain() empties the current
 * pool, releasing each object once for each autorelease, and LiveObject::alive() counts live
 * instances, so tests read what the pools freed. Parent autoreleases a fresh object from its
 * destructor to check objects added while a pool drains. Ticker gives the selectors members to
 * call.
 */
#include "engine2d/cocoa/CCObject.h"

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;
using velorin_test::LiveObject;

namespace {

class ObjectTest : public velorin_test::EngineObjectTest {};

// Autoreleases another object from its destructor, as owners that hand out
// their parts do.
class Parent : public LiveObject {
public:
    ~Parent() override { (new LiveObject())->autorelease(); }
};

class Ticker : public CCObject {
public:
    void tick(float dt) { elapsed += dt; }
    void tock(float dt) { elapsed -= dt; }
    void pressed(CCObject* sender) { lastSender = sender; }

    float elapsed = 0;
    CCObject* lastSender = nullptr;
};

TEST_F(ObjectTest, IdsAreConsecutiveAndReferencesStartAtOne)
{
    CCObject first;
    CCObject second;
    // Ids follow construction order, one apart.
    EXPECT_EQ(second.objectId(), first.objectId() + 1);
    EXPECT_EQ(first.retainCount(), 1u);
    // A new object starts owned by its creator at count 1 and outside any pool.
    EXPECT_FALSE(first.isManaged());
}

TEST_F(ObjectTest, ReleaseToZeroDestroys)
{
    auto* object = new LiveObject();
    object->retain();
    EXPECT_EQ(object->retainCount(), 2u);
    object->release();
    EXPECT_EQ(LiveObject::alive(), 1);
    object->release();
    EXPECT_EQ(LiveObject::alive(), 0);
}

TEST_F(ObjectTest, PlainObjectsCannotBeCopiedAndEqualOnlyThemselves)
{
    CCObject object;
    CCObject other;
    EXPECT_EQ(object.copy(), nullptr);
    // Plain objects have no copy: copy() returns null and the error is reported from copyWithZone.
    EXPECT_EQ(asserts.functions(), std::vector<std::string>{"copyWithZone"});
    EXPECT_TRUE(object.isEqual(&object));
    EXPECT_FALSE(object.isEqual(&other));
    EXPECT_FALSE(object.isEqual(nullptr));
}

TEST_F(ObjectTest, SelectorsCallTheNamedMemberAndCompareByMember)
{
    Ticker ticker;
    CCObject* target = &ticker;
    // The macro gives a member pointer of the SEL_SCHEDULE type, which is invoked through a
    // CCObject pointer and reaches Ticker's member.
    SEL_SCHEDULE tick = schedule_selector(Ticker::tick);
    (target->*tick)(0.25f);
    (target->*tick)(0.5f);
    EXPECT_FLOAT_EQ(ticker.elapsed, 0.75f);
    EXPECT_EQ(tick, schedule_selector(Ticker::tick));
    EXPECT_NE(tick, schedule_selector(Ticker::tock));

    SEL_MenuHandler pressed = menu_selector(Ticker::pressed);
    (target->*pressed)(target);
    EXPECT_EQ(ticker.lastSender, target);
    // Selectors made by different macros from the same member compare equal.
    EXPECT_EQ(pressed, callfuncO_selector(Ticker::pressed));
}

TEST_F(ObjectTest, AutoreleasedObjectsLiveUntilTheDrain)
{
    auto* kept = new LiveObject();
    auto* dropped = new LiveObject();
    kept->autorelease();
    dropped->autorelease();
    // Autorelease leaves the count unchanged and marks the object as pooled until the drain.
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_TRUE(kept->isManaged());
    kept->retain();

    drain();
    EXPECT_EQ(LiveObject::alive(), 1);
    // The drain released once: dropped is destroyed, and kept falls back to the retain it took and
    // leaves the pool.
    EXPECT_EQ(kept->retainCount(), 1u);
    EXPECT_FALSE(kept->isManaged());
    kept->release();
}

TEST_F(ObjectTest, EachAutoreleaseIsOneRelease)
{
    auto* object = new LiveObject();
    object->retain();
    object->autorelease();
    object->autorelease();
    // Each autorelease makes its own pool entry, so the drain releases twice, matching new and
    // retain.
    EXPECT_EQ(CCPoolManager::sharedPoolManager()->getCurReleasePool()->count(), 2u);
    drain();
    EXPECT_EQ(LiveObject::alive(), 0);
}

TEST_F(ObjectTest, ObjectDestroyedBeforeTheDrainLeavesThePool)
{
    auto* object = new LiveObject();
    object->autorelease();
    CCAutoreleasePool* pool = CCPoolManager::sharedPoolManager()->getCurReleasePool();
    EXPECT_EQ(pool->count(), 1u);
    // The pool must not release it a second time at the drain.
    object->release();
    EXPECT_EQ(LiveObject::alive(), 0);
    // Destruction takes the object out of the pool, leaving nothing there for the drain.
    EXPECT_EQ(pool->count(), 0u);
    drain();
}

TEST_F(ObjectTest, ObjectsAutoreleasedDuringTheDrainGoInTheSameDrain)
{
    (new Parent())->autorelease();
    // Destroying Parent in the drain autoreleases a new object into the same pool, and that drain
    // releases it too, leaving the pool empty.
    drain();
    EXPECT_EQ(LiveObject::alive(), 0);
    EXPECT_EQ(CCPoolManager::sharedPoolManager()->getCurReleasePool()->count(), 0u);
}

TEST_F(ObjectTest, PopClearsTheTopPoolAndKeepsTheLast)
{
    CCPoolManager* manager = CCPoolManager::sharedPoolManager();
    manager->push();
    CCAutoreleasePool* bottom = manager->getCurReleasePool();
    (new LiveObject())->autorelease();
    manager->push();
    CCAutoreleasePool* top = manager->getCurReleasePool();
    EXPECT_NE(top, bottom);
    (new LiveObject())->autorelease();

    manager->pop();
    // pop drains only the top pool and makes the one below current.
    EXPECT_EQ(LiveObject::alive(), 1);
    EXPECT_EQ(manager->getCurReleasePool(), bottom);

    manager->pop();
    EXPECT_EQ(LiveObject::alive(), 0);
    // Popping the last pool drains it but keeps it as the current pool.
    EXPECT_EQ(manager->getCurReleasePool(), bottom);
}

TEST_F(ObjectTest, PurgeReleasesEverythingAndStartsOver)
{
    (new LiveObject())->autorelease();
    // Purging releases everything pooled and drops the manager; the next sharedPoolManager call
    // makes a new one.
    CCPoolManager::purgePoolManager();
    EXPECT_EQ(LiveObject::alive(), 0);
    // A fresh manager makes its pool on the first autorelease.
    (new LiveObject())->autorelease();
    EXPECT_EQ(CCPoolManager::sharedPoolManager()->getCurReleasePool()->count(), 1u);
    EXPECT_TRUE(asserts.empty());
}

} // namespace
