// Pools and the pool registry: unique names, reuse of returned actors, the
// guards against listing one actor twice, and classes nobody registered.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "framework/pools/ActorPools.h"
#include "framework/pools/QNReusablePool.h"
#include "tests/framework/TestActors.h"

using namespace engine2d;
using velorin_test::BareActor;

namespace {

// Before each test, SharkActor and BulletActor are registered, both built by BareActor::make, and
// each gets a pool.
class ActorPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerActorClass("SharkActor", &BareActor::make);
        registerActorClass("BulletActor", &BareActor::make);
        createActorPool("SharkActor");
        createActorPool("BulletActor");
    }

    void TearDown() override
    {
        // Pools and the class registry are cleared before the autorelease pools are purged, so any
        // actors they gave up are freed before BareActor::alive() is checked.
        clearActorPools();
        clearActorClasses();
        CCPoolManager::purgePoolManager();
        EXPECT_EQ(BareActor::alive(), 0);
    }

    // Returns the number after the last underscore, so "SharkActor_12" gives 12. std::stol throws
    // if no digits follow.
    static long counterOf(const std::string& name) { return std::stol(name.substr(name.rfind('_') + 1)); }

    static unsigned freeCount(const char* className)
    {
        return actorPool(className)->getFreeObjects()->count();
    }
    static unsigned usedCount(const char* className)
    {
        return actorPool(className)->getUsedObjects()->count();
    }
};

TEST_F(ActorPoolTest, NamesCountUpAcrossClasses)
{
    QNActor* shark = takeActorFromPool("SharkActor");
    QNActor* bullet = takeActorFromPool("BulletActor");
    ASSERT_TRUE(shark && bullet);
    // rfind starting at position 0 tests for a prefix.
    EXPECT_EQ(shark->getName().rfind("SharkActor_", 0), 0u);
    EXPECT_EQ(bullet->getName().rfind("BulletActor_", 0), 0u);
    EXPECT_GE(counterOf(shark->getName()), 10);
    // One counter serves every class, so the bullet taken next gets the shark's number plus one.
    EXPECT_EQ(counterOf(bullet->getName()), counterOf(shark->getName()) + 1);

    // No pool: nothing, and the counter stays.
    EXPECT_EQ(takeActorFromPool("RayActor"), nullptr);
    QNActor* next = takeActorFromPool("SharkActor");
    EXPECT_EQ(counterOf(next->getName()), counterOf(bullet->getName()) + 1);
}

TEST_F(ActorPoolTest, AReturnedActorIsHandedOutAgainUnderANewName)
{
    QNActor* first = takeActorFromPool("SharkActor");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->definitionName(), "SharkActor");
    const std::string firstName = first->getName();
    returnActorToPool(first);
    QNActor* again = takeActorFromPool("SharkActor");
    // The returned actor is reused, not rebuilt, and renamed as it leaves; it moves from the free
    // list back to the used one.
    EXPECT_EQ(again, first);
    EXPECT_NE(again->getName(), firstName);
    EXPECT_EQ(usedCount("SharkActor"), 1u);
    EXPECT_EQ(freeCount("SharkActor"), 0u);
}

TEST_F(ActorPoolTest, ReturningTwiceListsTheActorOnceAndItIsNeverHandedOutTwice)
{
    QNActor* a = takeActorFromPool("SharkActor");
    QNActor* b = takeActorFromPool("SharkActor");
    returnActorToPool(a);
    // a goes back three times and b once, yet the free list holds each of them just once.
    returnActorToPool(a);
    returnActorToPool(b);
    returnActorToPool(a);
    EXPECT_EQ(freeCount("SharkActor"), 2u);
    EXPECT_EQ(usedCount("SharkActor"), 0u);

    std::set<QNActor*> handedOut;
    // Two takes reuse a and b and two build new actors; all four must differ.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(handedOut.insert(takeActorFromPool("SharkActor")).second) << "take " << i;
    }
    EXPECT_EQ(usedCount("SharkActor"), 4u);
    EXPECT_EQ(BareActor::alive(), 4);
}

// An actor that leaves for its pool as soon as it is first updated, as an
// actor built off screen does.
class EagerActor : public BareActor {
public:
    // Each update hands the actor straight back to its pool.
    void update(float) override { returnActorToPool(this); }
    static QNActor* make() { return new EagerActor(); }
};

TEST_F(ActorPoolTest, AnActorThatReturnsItselfWhileBeingBuiltIsHandedOutOnce)
{
    registerActorClass("RayActor", &EagerActor::make);
    createActorPool("RayActor");
    // Even so, prefill leaves exactly two free actors, and four takes still give four different
    // actors with none left free.
    actorPool("RayActor")->prefill(2);
    EXPECT_EQ(freeCount("RayActor"), 2u);
    std::set<QNActor*> handedOut;
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(handedOut.insert(takeActorFromPool("RayActor")).second) << "take " << i;
    }
    EXPECT_EQ(usedCount("RayActor"), 4u);
    EXPECT_EQ(freeCount("RayActor"), 0u);
}

TEST_F(ActorPoolTest, AnUnregisteredClassGivesNoActorAndOneLine)
{
    createActorPool("Nobody");
    ::testing::internal::CaptureStderr();
    // With no factory the take fails, writes one stderr line naming the class, and leaves the pool
    // empty.
    EXPECT_EQ(takeActorFromPool("Nobody"), nullptr);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1);
    EXPECT_NE(errors.find("Nobody"), std::string::npos);
    EXPECT_EQ(freeCount("Nobody") + usedCount("Nobody"), 0u);
}

TEST_F(ActorPoolTest, CreatingAPoolTwiceKeepsTheFirst)
{
    QNReusablePool* first = actorPool("SharkActor");
    // A second create for the same name leaves the first pool object in place.
    createActorPool("SharkActor");
    EXPECT_EQ(actorPool("SharkActor"), first);
}

TEST_F(ActorPoolTest, ClearingKeepsActorsInUseAndTheRegistryClearGoesForGood)
{
    QNActor* kept = takeActorFromPool("SharkActor");
    QNActor* freed = takeActorFromPool("SharkActor");
    returnActorToPool(freed);
    // clear drops only the free list. The pop then frees the returned actor, while kept stays
    // listed as used.
    actorPool("SharkActor")->clear();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(freeCount("SharkActor"), 0u);
    EXPECT_EQ(usedCount("SharkActor"), 1u);
    EXPECT_EQ(BareActor::alive(), 1);
    EXPECT_EQ(actorPool("SharkActor")->getUsedObjects()->objectAtIndex(0), kept);

    // clearActorPools removes the pools themselves. kept is freed after the pop, and takes fail
    // until the pool is created again.
    clearActorPools();
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_EQ(BareActor::alive(), 0);
    EXPECT_EQ(takeActorFromPool("SharkActor"), nullptr);
    createActorPool("SharkActor");
    EXPECT_NE(takeActorFromPool("SharkActor"), nullptr);
}

TEST_F(ActorPoolTest, AnActorWithoutAPoolStaysWhereItIs)
{
    QNActor* actor = takeActorFromPool("SharkActor");
    // Re-initialised under RayActor, which has no pool here, so the return leaves the actor in
    // SharkActor's used list.
    actor->init("RayActor");
    returnActorToPool(actor);
    EXPECT_EQ(usedCount("SharkActor"), 1u);
    EXPECT_EQ(freeCount("SharkActor"), 0u);
}

} // namespace
