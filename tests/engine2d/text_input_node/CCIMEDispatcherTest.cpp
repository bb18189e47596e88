/*
 * Drives the shared IME dispatcher with recording text fields. Only the delegate attached as
 * keyboard owner receives text and deletes. Every registered delegate receives keyboard show and
 * hide notices. Each TextField logs what reaches it as strings, so the tests compare sequences.
 */
#include "engine2d/text_input_node/CCIMEDispatcher.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/text_input_node/CCIMEDelegate.h"

using namespace engine2d;

namespace {

class TextField : public CCIMEDelegate {
public:
    void insertText(const char* text, std::size_t length) override { events.emplace_back(text, length); }
    void deleteBackward() override { events.emplace_back("<delete>"); }
    void keyboardWillShow(CCIMEKeyboardNotificationInfo&) override { events.emplace_back("<willShow>"); }
    void keyboardDidHide(CCIMEKeyboardNotificationInfo&) override { events.emplace_back("<didHide>"); }
    std::vector<std::string> events;
};

class CCIMEDispatcherTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The dispatcher is a process-wide singleton; without these removals, pointers to this
        // fixture's destroyed fields would stay registered for the next test.
        dispatcher->removeDelegate(&owner);
        dispatcher->removeDelegate(&bystander);
    }

    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    TextField owner;
    TextField bystander;
};

TEST_F(CCIMEDispatcherTest, TextGoesToTheKeyboardOwnerOnly)
{
    // Sent before any delegate is registered, so nobody records it.
    dispatcher->dispatchInsertText("lost", 4);
    dispatcher->addDelegate(&owner);
    dispatcher->addDelegate(&bystander);
    EXPECT_TRUE(dispatcher->attachDelegateWithIME(&owner));

    // The length, not the terminator, bounds the text: 2 of "fish" gives "fi".
    dispatcher->dispatchInsertText("fish", 2);
    dispatcher->dispatchInsertText("", 0);
    // Empty and null text are both dropped without reaching the owner.
    dispatcher->dispatchInsertText(nullptr, 3);
    dispatcher->dispatchDeleteBackward();
    EXPECT_EQ(owner.events, (std::vector<std::string> { "fi", "<delete>" }));
    EXPECT_TRUE(bystander.events.empty());

    // Removing the owning delegate also clears the keyboard owner, so the later delete goes
    // nowhere and the owner keeps its 2 events.
    dispatcher->removeDelegate(&owner);
    EXPECT_EQ(dispatcher->getKeyboardOwner(), nullptr);
    dispatcher->dispatchDeleteBackward();
    EXPECT_EQ(owner.events.size(), 2u);
}

TEST_F(CCIMEDispatcherTest, KeyboardNoticesReachEveryReceiver)
{
    TextField stranger;
    // Attaching fails for a delegate that was never added.
    EXPECT_FALSE(dispatcher->attachDelegateWithIME(&stranger));
    dispatcher->addDelegate(&owner);
    dispatcher->addDelegate(&bystander);
    // Adding the same delegate twice must not make it hear each notice twice.
    dispatcher->addDelegate(&owner);

    CCIMEKeyboardNotificationInfo info;
    dispatcher->dispatchKeyboardWillShow(info);
    dispatcher->dispatchKeyboardDidHide(info);
    const std::vector<std::string> expected { "<willShow>", "<didHide>" };
    EXPECT_EQ(owner.events, expected);
    EXPECT_EQ(bystander.events, expected);
    EXPECT_TRUE(stranger.events.empty());
}

} // namespace
