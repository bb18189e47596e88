/*
 * Drives CCTouchDispatcher with two fixed touches and Receiver objects that log each callback,
 * checking delivery order and claims. Targeted delegates are asked about each began touch one by
 * one, lower priority first and newest first among equals. A claim brings that touch's later
 * events to the claimer, and a swallowing claim hides the touch from every handler after it.
 * Standard delegates get whatever touches remain, as a set. Other tests change the handler lists
 * from inside a callback through Receiver::hook and check that the change applies only after the
 * event, and that registrations hold references that removal gives back.
 */
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCSet.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;

namespace {

// A touch receiver that writes "name:callback" (with the set's size for
// standard callbacks) into a shared log. It claims began touches when told to,
// and may run a hook from inside any callback.
class Receiver : public velorin_test::LiveObject, public CCTouchDelegate {
public:
    // With claims false, ccTouchBegan declines every touch.
    Receiver(std::string name, std::vector<std::string>* log, bool claims = true)
        : m_name(std::move(name))
        , m_log(log)
        , m_claims(claims)
    {
    }

    bool ccTouchBegan(CCTouch* touch, void*) override
    {
        note("began");
        // A touch is claimed only when the receiver claims at all and onlyId is either unset (-1)
        // or equal to the touch's id.
        return m_claims && (onlyId < 0 || touch->getId() == onlyId);
    }
    void ccTouchMoved(CCTouch*, void*) override { note("moved"); }
    void ccTouchEnded(CCTouch*, void*) override { note("ended"); }
    void ccTouchCancelled(CCTouch*, void*) override { note("cancelled"); }
    void ccTouchesBegan(CCSet* touches, void*) override { note("touchesBegan", touches); }
    void ccTouchesMoved(CCSet* touches, void*) override { note("touchesMoved", touches); }
    void ccTouchesEnded(CCSet* touches, void*) override { note("touchesEnded", touches); }
    void ccTouchesCancelled(CCSet* touches, void*) override { note("touchesCancelled", touches); }

    // Claims only the touch in this slot when set.
    int onlyId = -1;
    // Runs once, on the next callback.
    std::function<void()> hook;

private:
    // Builds entries such as "layer:touchesBegan(1)" for a one-touch set. Targeted callbacks pass
    // no set and log just "menu:began".
    void note(const std::string& what, CCSet* touches = nullptr)
    {
        std::string entry = m_name + ":" + what;
        if (touches) {
            entry += '(';
            entry += std::to_string(touches->count());
            entry += ')';
        }
        m_log->push_back(entry);
        if (hook) {
            // The hook is moved out and cleared before it runs. It therefore fires once, and a
            // hook that sets a new hook, or triggers another callback, does not run itself again.
            auto run = std::move(hook);
            hook = nullptr;
            run();
        }
    }

    std::string m_name;
    // Not owned: it points at the fixture's log, which outlives every receiver.
    std::vector<std::string>* m_log;
    bool m_claims;
};

// Owns one dispatcher, two touches and every receiver made through receiver().
class CCTouchDispatcherTest : public velorin_test::EngineObjectTest {
protected:
    void SetUp() override
    {
        dispatcher = new CCTouchDispatcher();
        ASSERT_TRUE(dispatcher->init());
        // These two touches are the only ones any event carries; send picks them by index.
        for (CCTouch*& touch : touches) {
            touch = new CCTouch();
        }
        touches[0]->setTouchPoint(0, 10, 10);
        touches[1]->setTouchPoint(1, 20, 20);
    }

    void TearDown() override
    {
        // The dispatcher is released first, so the references it holds on registered receivers go
        // before the fixture drops its own. The base TearDown runs last.
        dispatcher->release();
        for (CCTouch* touch : touches) {
            touch->release();
        }
        for (Receiver* receiver : m_receivers) {
            receiver->release();
        }
        EngineObjectTest::TearDown();
    }

    Receiver* receiver(const std::string& name, bool claims = true)
    {
        // Receivers made here share the fixture log and are released in TearDown; one made
        // directly with new is not.
        auto* r = new Receiver(name, &log, claims);
        m_receivers.push_back(r);
        return r;
    }

    enum Kind { Began, Moved, Ended, Cancelled };

    // Delivers one event carrying the given touches and returns what it logged.
    std::vector<std::string> send(Kind kind, std::initializer_list<int> which = { 0 })
    {
        CCSet set;
        for (int i : which) {
            set.addObject(touches[i]);
        }
        // The log is cleared only now, so entries from setup or an earlier send never appear in
        // the result.
        log.clear();
        switch (kind) {
        case Began:
            dispatcher->touchesBegan(&set, nullptr);
            break;
        case Moved:
            dispatcher->touchesMoved(&set, nullptr);
            break;
        case Ended:
            dispatcher->touchesEnded(&set, nullptr);
            break;
        case Cancelled:
            dispatcher->touchesCancelled(&set, nullptr);
            break;
        }
        drain();
        return log;
    }

    using Log = std::vector<std::string>;

    CCTouchDispatcher* dispatcher = nullptr;
    CCTouch* touches[2] {};
    Log log;

private:
    std::vector<Receiver*> m_receivers;
};

TEST_F(CCTouchDispatcherTest, SwallowingClaimHidesTheTouchFromEveryoneAfter)
{
    Receiver* menu = receiver("menu");
    Receiver* below = receiver("below");
    Receiver* layer = receiver("layer");
    dispatcher->addStandardDelegate(layer, 0);
    dispatcher->addTargetedDelegate(below, -1, false);
    dispatcher->addTargetedDelegate(menu, -128, true);

    // menu, at -128, comes first and swallows the touch, so neither below (-1) nor layer hears it.
    EXPECT_EQ(send(Began), (Log { "menu:began" }));
    EXPECT_EQ(send(Moved), (Log { "menu:moved" }));
    EXPECT_EQ(send(Ended), (Log { "menu:ended" }));
    // The claim ended with the touch: a stray move now reaches the layer.
    EXPECT_EQ(send(Moved), (Log { "layer:touchesMoved(1)" }));
}

TEST_F(CCTouchDispatcherTest, SwallowingHidesOnlyTheClaimedTouchOfASet)
{
    Receiver* menu = receiver("menu");
    Receiver* layer = receiver("layer");
    dispatcher->addTargetedDelegate(menu, -128, true);
    dispatcher->addStandardDelegate(layer, 0);

    menu->onlyId = 0;

    // menu is asked about both touches but claims only touch 0, its onlyId, so the layer gets a
    // set holding just the other touch.
    EXPECT_EQ(send(Began, { 0, 1 }), (Log { "menu:began", "menu:began", "layer:touchesBegan(1)" }));
    // Moved asks menu only about the touch it claimed; the unclaimed one again reaches the layer
    // alone.
    EXPECT_EQ(send(Moved, { 0, 1 }), (Log { "menu:moved", "layer:touchesMoved(1)" }));
}

TEST_F(CCTouchDispatcherTest, NonSwallowingClaimLetsTheTouchThrough)
{
    Receiver* watcher = receiver("watcher");
    Receiver* next = receiver("next");
    Receiver* layer = receiver("layer");
    dispatcher->addTargetedDelegate(watcher, -10, false);
    dispatcher->addTargetedDelegate(next, -5, false);
    dispatcher->addStandardDelegate(layer, 0);

    // Both targeted receivers claim without swallowing, so the touch reaches all three, and the
    // cancellation follows the same path.
    EXPECT_EQ(send(Began), (Log { "watcher:began", "next:began", "layer:touchesBegan(1)" }));
    EXPECT_EQ(send(Cancelled), (Log { "watcher:cancelled", "next:cancelled", "layer:touchesCancelled(1)" }));
}

TEST_F(CCTouchDispatcherTest, DecliningTheBeganTouchHearsNothingMoreOfIt)
{
    Receiver* decliner = receiver("decliner", false);
    Receiver* claimer = receiver("claimer");
    dispatcher->addTargetedDelegate(decliner, 0, true);
    dispatcher->addTargetedDelegate(claimer, 1, true);

    // decliner returns false and drops out, so claimer, at priority 1, takes the touch and alone
    // hears the move and the end.
    EXPECT_EQ(send(Began), (Log { "decliner:began", "claimer:began" }));
    EXPECT_EQ(send(Moved), (Log { "claimer:moved" }));
    EXPECT_EQ(send(Ended), (Log { "claimer:ended" }));
}

TEST_F(CCTouchDispatcherTest, LowerPriorityFirstAndLatestFirstAmongEquals)
{
    dispatcher->addTargetedDelegate(receiver("t5", false), 5, false);
    dispatcher->addTargetedDelegate(receiver("t0-old", false), 0, false);
    dispatcher->addTargetedDelegate(receiver("t0-new", false), 0, false);
    dispatcher->addTargetedDelegate(receiver("t-3", false), -3, false);
    dispatcher->addStandardDelegate(receiver("s1"), 1);
    dispatcher->addStandardDelegate(receiver("s0-old"), 0);
    dispatcher->addStandardDelegate(receiver("s0-new"), 0);

    // All targeted handlers come before the standard ones. Within each list -3 < 0 < 5, and of the
    // two at 0 the one added later runs first. No targeted receiver claims, so each of them hears
    // the touch.
    EXPECT_EQ(send(Began),
        (Log { "t-3:began", "t0-new:began", "t0-old:began", "t5:began", "s0-new:touchesBegan(1)",
            "s0-old:touchesBegan(1)", "s1:touchesBegan(1)" }));
}

TEST_F(CCTouchDispatcherTest, SelfRemovalDuringAnEventTakesEffectAfterIt)
{
    Receiver* leaver = receiver("leaver");
    Receiver* other = receiver("other");
    dispatcher->addTargetedDelegate(leaver, 0, false);
    dispatcher->addTargetedDelegate(other, 1, false);
    // Both claim the touch here, so the Ended event goes to both.
    send(Began);

    leaver->hook = [&] { dispatcher->removeDelegate(leaver); };
    // leaver removes itself inside its own ended callback. other still hears the same event, and
    // the next began reaches only other.
    EXPECT_EQ(send(Ended), (Log { "leaver:ended", "other:ended" }));
    EXPECT_EQ(send(Began), (Log { "other:began" }));
}

TEST_F(CCTouchDispatcherTest, ReceiverAddedDuringAnEventHearsOnlyLaterEvents)
{
    Receiver* host = receiver("host", false);
    Receiver* guest = receiver("guest", false);
    dispatcher->addTargetedDelegate(host, 0, false);

    // guest is added at -1 during host's began. It misses that event but runs first in the next
    // one, since -1 < 0.
    host->hook = [&] { dispatcher->addTargetedDelegate(guest, -1, false); };
    EXPECT_EQ(send(Began), (Log { "host:began" }));
    EXPECT_EQ(send(Began), (Log { "guest:began", "host:began" }));
}

TEST_F(CCTouchDispatcherTest, RemoveAndReAddInOneEventKeepsTheFirstRegistration)
{
    Receiver* fickle = receiver("fickle");
    Receiver* later = receiver("later", false);
    dispatcher->addTargetedDelegate(fickle, 0, true);
    dispatcher->addTargetedDelegate(later, 5, false);
    // fickle claims and swallows the touch at priority 0.
    send(Began);

    // Removing and then re-adding fickle at 10, non-swallowing, inside one callback leaves the
    // first registration in place.
    fickle->hook = [&] {
        dispatcher->removeDelegate(fickle);
        dispatcher->addTargetedDelegate(fickle, 10, false);
    };
    EXPECT_EQ(send(Moved), (Log { "fickle:moved" }));
    // Still first, still swallowing, still holding its claim.
    EXPECT_EQ(send(Ended), (Log { "fickle:ended" }));
    // A new began still reaches fickle alone. Had the priority-10, non-swallowing registration
    // taken effect, later, at 5, would hear it first.
    EXPECT_EQ(send(Began), (Log { "fickle:began" }));
}

TEST_F(CCTouchDispatcherTest, AddThenRemoveInOneEventCancelsTheAddition)
{
    Receiver* host = receiver("host", false);
    Receiver* guest = receiver("guest", false);
    dispatcher->addTargetedDelegate(host, 0, false);

    // The add and the remove cancel out within the event, so guest never joins.
    host->hook = [&] {
        dispatcher->addTargetedDelegate(guest, 0, false);
        dispatcher->removeDelegate(guest);
    };
    // The first began runs the hook, and the second shows the result.
    send(Began);
    EXPECT_EQ(send(Began), (Log { "host:began" }));
}

TEST_F(CCTouchDispatcherTest, RemoveAllFromACallbackEmptiesBothListsAfterTheEvent)
{
    Receiver* quitter = receiver("quitter");
    Receiver* newcomer = receiver("newcomer");
    Receiver* layer = receiver("layer");
    dispatcher->addTargetedDelegate(quitter, 0, false);
    dispatcher->addStandardDelegate(layer, 0);

    // Everything is removed and newcomer is then added, all during quitter's began.
    quitter->hook = [&] {
        dispatcher->removeAllDelegates();
        dispatcher->addStandardDelegate(newcomer, 0);
    };
    // The current event still reaches both of the original handlers.
    EXPECT_EQ(send(Began), (Log { "quitter:began", "layer:touchesBegan(1)" }));
    // Afterwards both lists are empty, newcomer included: removing everything also undoes the
    // addition made after it within the same event.
    EXPECT_EQ(send(Began), (Log {}));
    // Every handler is gone, and with it every extra reference.
    for (Receiver* r : { quitter, newcomer, layer }) {
        // A count of 1 is the fixture's own reference from receiver().
        EXPECT_EQ(r->retainCount(), 1u);
    }
}

TEST_F(CCTouchDispatcherTest, EventsWhileSwitchedOffAreLost)
{
    Receiver* claimer = receiver("claimer");
    Receiver* layer = receiver("layer");
    dispatcher->addTargetedDelegate(claimer, 0, false);
    dispatcher->addStandardDelegate(layer, 0);

    // A began sent while dispatch is off reaches nobody, and no claim is recorded.
    dispatcher->setDispatchEvents(false);
    EXPECT_EQ(send(Began), (Log {}));
    dispatcher->setDispatchEvents(true);
    // The targeted receiver never claimed it; the standard one hears the rest.
    EXPECT_EQ(send(Moved), (Log { "layer:touchesMoved(1)" }));
    EXPECT_EQ(send(Ended), (Log { "layer:touchesEnded(1)" }));
}

TEST_F(CCTouchDispatcherTest, RegistrationKeepsTheReceiverAliveUntilRemoved)
{
    // Made outside receiver(), so TearDown does not release it; this test does.
    auto* r = new Receiver("r", &log);
    dispatcher->addTargetedDelegate(r, 0, true);
    dispatcher->addStandardDelegate(r, 0);
    drain();
    // Its own reference, plus one for each registration, targeted and standard.
    EXPECT_EQ(r->retainCount(), 3u);

    r->release();
    // After its own release only the dispatcher's references keep it alive. removeDelegate drops
    // both of them at once.
    EXPECT_EQ(velorin_test::LiveObject::alive(), 1);
    dispatcher->removeDelegate(r);
    EXPECT_EQ(velorin_test::LiveObject::alive(), 0);
}

TEST_F(CCTouchDispatcherTest, DuplicateAndNullRegistrationsAreReported)
{
    Receiver* r = receiver("r");
    dispatcher->addTargetedDelegate(r, 0, true);
    dispatcher->addTargetedDelegate(r, -5, false);
    dispatcher->addStandardDelegate(nullptr, 0);
    dispatcher->removeDelegate(nullptr);
    // The second registration of r is reported from forceAddHandler, and the null standard
    // delegate from initWithDelegate. Removing null reports nothing.
    EXPECT_EQ(asserts.functions(), (std::vector<std::string> { "forceAddHandler", "initWithDelegate" }));

    // The first registration stands: priority 0, swallowing.
    Receiver* layer = receiver("layer");
    dispatcher->addStandardDelegate(layer, 0);
    // Had the second, non-swallowing registration won, the layer would also log touchesBegan(1).
    EXPECT_EQ(send(Began), (Log { "r:began" }));
}

} // namespace
