#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;

namespace {

class KeyReceiver : public velorin_test::LiveObject, public CCKeypadDelegate {
public:
    void keyBackClicked() override
    {
        ++backKeys;
        if (onBack) {
            onBack();
        }
    }
    void keyMenuClicked() override { ++menuKeys; }

    int backKeys = 0;
    int menuKeys = 0;
    std::function<void()> onBack;
};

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

// Off the screen (receivers that are not nodes, or no running scene) the
// back key goes to the receiver registered last, once, also when it takes
// itself and the others off the dispatcher while answering; with none
// registered the dispatcher says nobody answered.
TEST_F(CCKeypadDispatcherTest, OffTheScreenTheLastRegisteredReceiverHearsTheBackKey)
{
    auto* dispatcher = new CCKeypadDispatcher();
    EXPECT_FALSE(dispatcher->dispatchBackKey());

    auto* first = new KeyReceiver();
    auto* last = new KeyReceiver();
    auto* late = new KeyReceiver();
    dispatcher->addDelegate(first);
    dispatcher->addDelegate(last);
    drain();
    last->onBack = [&] {
        dispatcher->removeDelegate(last);
        dispatcher->removeDelegate(first);
        dispatcher->addDelegate(late);
    };
    last->release(); // the dispatcher holds the last reference
    EXPECT_TRUE(dispatcher->dispatchBackKey());
    drain();
    EXPECT_EQ(first->backKeys, 0);
    EXPECT_EQ(late->backKeys, 0);
    EXPECT_EQ(velorin_test::LiveObject::alive(), 2) << "the answering receiver is gone once it has answered";

    EXPECT_TRUE(dispatcher->dispatchBackKey());
    EXPECT_EQ(first->backKeys, 0);
    EXPECT_EQ(first->menuKeys, 0);
    EXPECT_EQ(late->backKeys, 1);
    first->release();
    late->release();
    dispatcher->release();
}
