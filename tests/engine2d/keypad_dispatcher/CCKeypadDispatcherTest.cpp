#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;

namespace {

class KeyReceiver : public velorin_test::LiveObject, public CCKeypadDelegate { };

// Not an engine object, so nothing could keep it alive.
class PlainKeyReceiver : public CCKeypadDelegate { };

using CCKeypadDispatcherTest = velorin_test::EngineObjectTest;

TEST_F(CCKeypadDispatcherTest, EachAdditionRegistersAndRemovalDropsTheFirst)
{
    auto* dispatcher = new CCKeypadDispatcher();
    auto* first = new KeyReceiver();
    auto* second = new KeyReceiver();
    dispatcher->addDelegate(first);
    dispatcher->addDelegate(second);
    dispatcher->addDelegate(first);
    drain();
    EXPECT_EQ(dispatcher->getDelegates()->count(), 3u);
    EXPECT_EQ(first->retainCount(), 3u);

    dispatcher->removeDelegate(first);
    CCArray* handlers = dispatcher->getDelegates();
    ASSERT_EQ(handlers->count(), 2u);
    EXPECT_EQ(static_cast<CCKeypadHandler*>(handlers->objectAtIndex(0))->getDelegate(), second);
    EXPECT_EQ(static_cast<CCKeypadHandler*>(handlers->objectAtIndex(1))->getDelegate(), first);
    EXPECT_EQ(first->retainCount(), 2u);

    first->release();
    second->release();
    // The dispatcher holds the last references.
    EXPECT_EQ(velorin_test::LiveObject::alive(), 2);
    dispatcher->release();
}

TEST_F(CCKeypadDispatcherTest, UnusableReceiversAreNotRegistered)
{
    CCKeypadDispatcher dispatcher;
    PlainKeyReceiver plain;
    dispatcher.addDelegate(nullptr);
    dispatcher.removeDelegate(nullptr);
    dispatcher.addDelegate(&plain);
    EXPECT_EQ(dispatcher.getDelegates()->count(), 0u);
    EXPECT_EQ(CCKeypadHandler::handlerWithDelegate(nullptr), nullptr);
    EXPECT_EQ(asserts.functions(), (std::vector<std::string> { "initWithDelegate", "initWithDelegate" }));
}

} // namespace
