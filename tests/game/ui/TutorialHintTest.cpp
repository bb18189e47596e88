// The tutorial's text box and instruction panel, and the alert base's
// dismissal, on the fixed clock.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "game/ui/CCAlertLayer.h"
#include "game/ui/CTipBase.h"
#include "game/ui/TutorialHintBackLayerBase.h"
#include "game/ui/TutorialHintLayer.h"
#include "tests/game/ui/DialogFixture.h"

using namespace engine2d;
using velorin_test::box;
using velorin_test::CountingTarget;
using velorin_test::wh;

namespace {

// The dialog fixture plus the three tip pictures that the text box's bubble is drawn from.
class TutorialHintTest : public velorin_test::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        writePicture("tips_bg_02.png", 16, 16, velorin_test::Rgba(90, 60, 30, 255));
        writePicture("tips_bg_01.png", 16, 16, velorin_test::Rgba(120, 80, 40, 255));
        writePicture("tips_bg_03.png", 16, 16, velorin_test::Rgba(150, 100, 50, 255));
    }

    void TearDown() override
    {
        target->release();
        DialogTest::TearDown();
    }

    // Counts the close callback. TearDown releases it.
    CountingTarget* target = new CountingTarget();
};

TEST_F(TutorialHintTest, TheTextBoxClosesOnlyAfterThreeSeconds)
{
    TutorialHintLayer* hint
        = TutorialHintLayer::create("Tap a fish to fire", target, callfunc_selector(CountingTarget::first));
    ASSERT_NE(hint, nullptr);
    screen()->addChild(hint);
    EXPECT_FALSE(hint->isClosable());
    // The box becomes closable at 180 frames: not at 179, but by 184.
    frames(179);
    EXPECT_FALSE(hint->isClosable()) << "at 179 of 180 frames";
    frames(5);
    EXPECT_TRUE(hint->isClosable());
    // The hint's only child is the text box, so the position checks read that one node.
    ASSERT_EQ(hint->getChildren()->count(), 1u);
    auto* box = dynamic_cast<CTipBase*>(hint->getChildren()->objectAtIndex(0));
    ASSERT_NE(box, nullptr);
    // On the phone right of the coin purse, the box's top just under the
    // top row of buttons.
    EXPECT_FLOAT_EQ(box->getPosition().x, TutorialHintLayer::kPhoneBoxX);
    // With the box centred on its position, its top edge is y plus half its height. That edge must
    // lie kPhoneTopRow below the 320 top.
    EXPECT_FLOAT_EQ(box->getPosition().y + box->getContentSize().height / 2, 320 - TutorialHintLayer::kPhoneTopRow);

    // Closing removes the hint from the screen, so the retain keeps it alive to check its parent
    // and children afterwards.
    hint->retain();
    hint->close();
    EXPECT_EQ(target->firsts, 1);
    EXPECT_EQ(hint->getParent(), nullptr);
    // Closing also empties the hint's own children, whether it then has an empty list or none.
    EXPECT_EQ(hint->getChildren() ? hint->getChildren()->count() : 0u, 0u);
    hint->release();
}

TEST_F(TutorialHintTest, TheInstructionPanelFadesAsOne)
{
    // The screen holds the panel once it is added, so the release leaves the screen as its owner.
    auto* panel = new TutorialHintBackLayerBase();
    ASSERT_TRUE(panel->initWithText("Hold to aim"));
    screen()->addChild(panel);
    panel->release();
    ASSERT_NE(panel->getBackgroundSprite(), nullptr);
    ASSERT_NE(panel->getTextLabel(), nullptr);
    // The 0.55 seconds cover the fade-out. The panel and both of its children end at 0, so the
    // fade reaches every part.
    panel->fadeOut();
    seconds(0.55);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(panel->getBackgroundSprite()->getOpacity(), 0);
    EXPECT_EQ(panel->getTextLabel()->getOpacity(), 0);
    // A fade-in needs more time than the fade-out; at 0.75 seconds the children are fully opaque
    // again.
    panel->fadeIn();
    seconds(0.75);
    EXPECT_EQ(panel->getBackgroundSprite()->getOpacity(), 255);
    EXPECT_EQ(panel->getTextLabel()->getOpacity(), 255);
    panel->setText("Release to fire");
    EXPECT_STREQ(panel->getTextLabel()->getString(), "Release to fire");

    // A fade-out while the fade-in still runs (a chapter skipped at once)
    // leaves the panel gone, not back when the longer fade ends.
    panel->setOpacity(0);
    panel->fadeIn();
    tick();
    panel->fadeOut();
    seconds(1);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_EQ(panel->getBackgroundSprite()->getOpacity(), 0);
    panel->fadeIn();
    tick();
    // Putting the panel away must end at 0 even though a fade-in had just started.
    panel->putAway();
    seconds(1);
    EXPECT_EQ(panel->getOpacity(), 0) << "put away at once, the fade-in stopped";
}

TEST_F(TutorialHintTest, AnAlertCallsBackOnlyOnceItIsGoneAndUnloadsItsSheet)
{
    // A one-frame sheet that the alert loads, so its unloading can be seen in the frame cache.
    writeFrameSheet("SuperWeaponSelect", { "ui_lightning_1.png" }, 12, 12,
        [](int) { return velorin_test::Rgba(255, 255, 0, 255); });
    // Records the callback and whether the alert had already left its parent when the callback
    // ran.
    struct Watcher : CountingTarget {
        void dismissed()
        {
            ++firsts;
            alertGone = alert->getParent() == nullptr;
        }
        CCAlertLayer* alert = nullptr;
        bool alertGone = false;
    };
    auto* watcher = new Watcher();
    auto* alert = new CCAlertLayer();
    watcher->alert = alert;
    ASSERT_TRUE(alert->initAlert("Storm", "The storm is ready", "dialog_bg.png", "button.png",
        "button_on.png", "OK", watcher, callfunc_selector(Watcher::dismissed)));
    // The frame is in the cache as soon as the alert is initialised, before it is shown.
    EXPECT_TRUE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_lightning_1.png"));
    screen()->addChild(alert);
    alert->release();
    alert->show();
    seconds(0.35);
    // The retain keeps the alert alive after the slide-out removes it, so the watcher can still
    // read it.
    alert->retain();
    alert->dismiss();
    seconds(0.2);
    // The slide-out takes more than 0.2 seconds and at most 0.4; only at its end does the callback
    // run, once.
    EXPECT_EQ(watcher->firsts, 0) << "still sliding out";
    seconds(0.2);
    EXPECT_EQ(watcher->firsts, 1);
    EXPECT_TRUE(watcher->alertGone);
    alert->release();
    // The finished slide lets go of it at the next frame.
    tick();
    // Popping the pool frees the alert, and with it the sheet's frames leave the cache.
    CCPoolManager::sharedPoolManager()->pop();
    EXPECT_FALSE(CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ui_lightning_1.png"))
        << "gone with the alert";
    watcher->release();
}

} // namespace
