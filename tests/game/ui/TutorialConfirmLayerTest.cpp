// The game's yes/no dialog in the running scene, touched through the GL view:
// its slide-in, its one or two buttons and their captions, its hold on every
// touch, its dismissal, and its callback target.
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "game/ui/TutorialConfirmLayer.h"
#include "tests/game/ui/DialogFixture.h"
#include "tests/support/TouchCounter.h"

using namespace engine2d;
using velorin_test::CountingTarget;
using velorin_test::Rgba;
using velorin_test::xy;

namespace {

// The counting target records which callback or menu item fired. Every dialog in these tests is
// made with it, so each test reads its counts.
class TutorialConfirmLayerTest : public velorin_test::DialogTest {
protected:
    void TearDown() override
    {
        // This release balances the new in the member initialiser, so the target is freed once the
        // dialog lets go of it as well.
        target->release();
        DialogTest::TearDown();
    }

    TutorialConfirmLayer* dialog(
        bool twoButtons, const char* firstCaption = "OK", const char* secondCaption = "No")
    {
        // A null second selector makes a one-button dialog. After addChild the screen holds the
        // dialog, so the release here leaves the screen as its only owner.
        auto* made = new TutorialConfirmLayer();
        EXPECT_TRUE(made->initDialog(0, "Play the tutorial?", "dialog_bg.png", "button.png", "button_on.png",
            firstCaption, secondCaption, target, callfunc_selector(CountingTarget::first),
            twoButtons ? callfunc_selector(CountingTarget::second) : nullptr, nullptr));
        screen()->addChild(made, 100);
        made->release();
        return made;
    }

    // Shown, and the slide-in over.
    TutorialConfirmLayer* readyDialog(bool twoButtons)
    {
        // The 0.35 seconds cover the slide-in, so taps on a ready dialog reach its buttons.
        TutorialConfirmLayer* made = dialog(twoButtons);
        made->show();
        seconds(0.35);
        EXPECT_TRUE(made->isReady());
        return made;
    }

    static CCMenuItem* button(TutorialConfirmLayer* dialog, unsigned index)
    {
        CCArray* items = dialog->getMenu()->getChildren();
        // An index past the last item gives null instead of reading out of range.
        return items && index < items->count() ? static_cast<CCMenuItem*>(items->objectAtIndex(index))
                                               : nullptr;
    }

    // Made anew for each test, with one reference that TearDown gives back.
    CountingTarget* target = new CountingTarget();
};

TEST_F(TutorialConfirmLayerTest, TapsDuringTheSlideInAreIgnored)
{
    TutorialConfirmLayer* shown = dialog(true);
    shown->show();
    // The slide-in lasts more than 17 ticks and ends within 0.1 seconds after them. Every tap
    // during it must reach neither callback.
    for (int frame = 0; frame < 17; ++frame) {
        tick();
        ASSERT_FALSE(shown->isReady()) << "frame " << frame;
        tap(button(shown, 0));
        tap(button(shown, 1));
    }
    EXPECT_EQ(target->firsts + target->seconds, 0);
    seconds(0.1);
    ASSERT_TRUE(shown->isReady());
    tap(button(shown, 0));
    tap(button(shown, 1));
    EXPECT_EQ(target->firsts, 1);
    EXPECT_EQ(target->seconds, 1);
    EXPECT_EQ(shown->getParent(), screen()) << "the callbacks dismiss the dialog, not the dialog itself";
}

TEST_F(TutorialConfirmLayerTest, ASecondCallbackMakesASecondButton)
{
    struct Case {
        bool two;
        unsigned buttons;
        CCPoint first; // in the dialog's picture
    } cases[] = {
        // Half the picture's width less 44, and the button's height plus 4;
        // a lone button moves right by 0.3 of its width.
        { true, 2, CCPoint(76, 44) },
        { false, 1, CCPoint(106, 44) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.two);
        target->firsts = target->seconds = 0;
        TutorialConfirmLayer* shown = readyDialog(c.two);
        ASSERT_EQ(shown->getMenu()->getChildren()->count(), c.buttons);
        EXPECT_EQ(xy(button(shown, 0)->getPosition()), xy(c.first));
        EXPECT_EQ(button(shown, 0)->getScaleX(), 0.6f);
        for (unsigned i = 0; i < c.buttons; ++i) {
            tap(button(shown, i));
        }
        EXPECT_EQ(target->firsts, 1);
        EXPECT_EQ(target->seconds, c.two ? 1 : 0);
        // Each case's dialog is taken off the screen, so the next case sees only its own.
        shown->removeFromParentAndCleanup(true);
    }
}

TEST_F(TutorialConfirmLayerTest, NothingBelowTheDialogGetsTouches)
{
    // A menu and a touch counter under the dialog, to show that neither gets a touch while the
    // dialog is up.
    CCMenuItemSprite* gameButton = CCMenuItemSprite::create(
        CCSprite::spriteWithFile("button.png"), nullptr, target, menu_selector(CountingTarget::menuItem));
    CCMenu* gameMenu = CCMenu::createWithItem(gameButton);
    gameMenu->setPosition(CCPoint(60, 30));
    screen()->addChild(gameMenu);
    auto* below = new velorin_test::TouchCounter(0);
    screen()->addChild(below);
    below->release();

    TutorialConfirmLayer* shown = readyDialog(true);
    tap(gameButton);
    tapAt(CCPoint(400, 300));
    EXPECT_EQ(target->items, 0) << "a menu at the dialog's own priority, registered before it";
    EXPECT_EQ(below->touches, 0);

    // After dismissal and 0.35 seconds of slide-out the dialog has left the screen, and touches
    // reach the game menu again.
    shown->dismiss();
    seconds(0.35);
    EXPECT_EQ(shown->getParent(), nullptr);
    EXPECT_EQ(target->firsts + target->seconds, 0) << "dismissing calls nothing back";
    tap(gameButton);
    EXPECT_EQ(target->items, 1);
}

TEST_F(TutorialConfirmLayerTest, ABareBlockerSwallowsEveryTouch)
{
    // Even the counter made with -127 gets no touch while a blocker that was never given a dialog
    // is on the screen. Once the blocker is removed, the same tap reaches the counter.
    auto* below = new velorin_test::TouchCounter(-127);
    screen()->addChild(below);
    below->release();
    auto* blocker = new TutorialConfirmLayer();
    blocker->setCallbackTarget(target);
    screen()->addChild(blocker);
    blocker->release();
    tapAt(CCPoint(10, 10));
    EXPECT_EQ(below->touches, 0);
    blocker->removeFromParentAndCleanup(true);
    tapAt(CCPoint(10, 10));
    EXPECT_EQ(below->touches, 1);
}

// A caption naming a picture is drawn as a sprite at kCaptionZ in the dialog's picture. Any other
// caption is a text label on the button's normal image.
TEST_F(TutorialConfirmLayerTest, CaptionsAreFramesOrText)
{
    struct Case {
        const char* caption;
        bool frame;
    } cases[] = {
        { "yes_caption.png", true },
        { "Begin", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TutorialConfirmLayer* shown = dialog(false, c.caption);
        CCMenuItemSprite* item = static_cast<CCMenuItemSprite*>(button(shown, 0));
        CCArray* onButton = item->getNormalImage()->getChildren();
        // When the caption is a picture, the button's image may have no children, so the label
        // lookup falls back to null.
        CCLabelTTF* text = onButton ? dynamic_cast<CCLabelTTF*>(onButton->objectAtIndex(0)) : nullptr;
        CCSprite* picture = nullptr;
        CCArray* inPicture = shown->getBackground()->getChildren();
        for (unsigned i = 0; i < inPicture->count(); ++i) {
            auto* node = static_cast<CCNode*>(inPicture->objectAtIndex(i));
            if (node->getZOrder() == TutorialConfirmLayer::kCaptionZ) {
                picture = dynamic_cast<CCSprite*>(node);
            }
        }
        if (c.frame) {
            EXPECT_EQ(text, nullptr);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(xy(picture->getPosition()), xy(item->getPosition())) << "it follows the lone button";
            // 200 wide on a button of 60: 0.9 of the button.
            EXPECT_NEAR(picture->getContentSize().width * picture->getScaleX(), 54, 0.01);
        } else {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::string(text->getString()), c.caption);
            EXPECT_EQ(picture, nullptr);
        }
        shown->removeFromParentAndCleanup(true);
    }
}

TEST_F(TutorialConfirmLayerTest, TheTargetIsHeldOnlyWhileTheDialogIsUp)
{
    // The fixture's target is already alive when this count is taken.
    const int before = velorin_test::LiveObject::alive();
    TutorialConfirmLayer* shown = readyDialog(true);
    shown->retain();
    target->release();
    CountingTarget* held = target;
    target = new CountingTarget();
    // The test has released the original target, and a new one has been made for TearDown. A count
    // of one more than before therefore means the original is still alive because the dialog holds
    // it.
    EXPECT_EQ(velorin_test::LiveObject::alive(), before + 1) << "the dialog keeps its target";
    tap(button(shown, 1));
    EXPECT_EQ(held->seconds, 1);

    shown->removeFromParentAndCleanup(true);
    // Removing the dialog frees the original target, leaving only the new one, so the count
    // returns to before.
    EXPECT_EQ(velorin_test::LiveObject::alive(), before) << "off the screen it lets go";
    // A button of a dialog whose target is gone does nothing.
    shown->onFirstButton(nullptr);
    shown->onSecondButton(nullptr);
    // This release balances the retain above, which kept the dialog alive to call its buttons
    // after removal.
    shown->release();
}

TEST_F(TutorialConfirmLayerTest, ReadBackAfterTheSlideIn)
{
    readyDialog(true);
    draw(root());
    // The picture, 240 x 160, in the middle of the window.
    EXPECT_EQ(gl.pixel(130, 90), kPicture);
    EXPECT_EQ(gl.pixel(350, 230), kPicture);
    // The first button, 60 x 24 around (196, 124), left of its caption.
    EXPECT_EQ(gl.pixel(170, 124), kButton);
    // Outside it the dimmed screen.
    EXPECT_TRUE(velorin_test::near(gl.pixel(20, 20), Rgba(4, 4, 4, 255), 2)) << gl.pixel(20, 20);
    // Both points lie outside the picture and show the dim cover near black, within 2 of each
    // channel.
    EXPECT_TRUE(velorin_test::near(gl.pixel(240, 300), Rgba(4, 4, 4, 255), 2)) << gl.pixel(240, 300);
}

} // namespace
