// The toast's fades on the fixed clock, and the loading panel keeping the
// scene's touches until a tap or the shell takes it away, also when the game
// asks for it.
#include <string>

#include <gtest/gtest.h>

#include "engine2d/label_nodes/CCLabelTTF.h"
#include "shell/KDActivityView.h"
#include "shell/LocalizedStrings.h"
#include "shell/RemindIndicator.h"
#include "shell/ShellServices.h"
#include "tests/shell/ShellScreen.h"

using namespace engine2d;

namespace {

class OverlaysTest : public velorin_test::ShellScreenTest {
protected:
    void TearDown() override
    {
        removeProgressIndicator();
        purgeProgressIndicator();
        ShellScreenTest::TearDown();
    }
};

} // namespace

TEST_F(OverlaysTest, TheToastFadesInStaysFadesOutAndLeaves)
{
    RemindIndicator* toast = RemindIndicator::defaultView();
    ASSERT_NE(toast, nullptr);
    toast->retain();
    EXPECT_EQ(std::string(toast->getIndicatorLabel()->getString()), "Amuse me");
    toast->showWithString("Saved");
    EXPECT_EQ(toast->getParent(), root());
    EXPECT_EQ(toast->getPosition().x, kWidth / 2.0f);
    EXPECT_EQ(toast->getPosition().y, kHeight / 2.0f);
    EXPECT_EQ(toast->getOpacity(), 0);
    seconds(0.1);
    EXPECT_GT(toast->getOpacity(), 0);
    EXPECT_LT(toast->getOpacity(), 255);
    EXPECT_FALSE(toast->isAlreadyOnScreen());
    seconds(0.2);
    EXPECT_TRUE(toast->isAlreadyOnScreen());
    EXPECT_EQ(toast->getOpacity(), 255);
    CCLayerColor* white = CCLayerColor::create({ 255, 255, 255, 255 });
    root()->addChild(white, -1);
    drawScene("toast");
    // The panel darkens the white scene to 0.4 inside its square, rounded
    // off at the corners; the scene around it stays white.
    EXPECT_TRUE(velorin_test::near(gl.pixel(kWidth / 2 - 60, kHeight / 2 + 60), velorin_test::Rgba(102, 102, 102, 255), 4))
        << gl.pixel(kWidth / 2 - 60, kHeight / 2 + 60);
    EXPECT_EQ(gl.pixel(kWidth / 2 - 74, kHeight / 2 + 74), velorin_test::Rgba(255, 255, 255, 255));
    EXPECT_EQ(gl.pixel(kWidth / 2 - 80, kHeight / 2), velorin_test::Rgba(255, 255, 255, 255));
    root()->removeChild(white, true);

    // A second text while on screen changes the text, not the life.
    seconds(0.2);
    toast->showWithString("Saved again");
    EXPECT_EQ(std::string(toast->getIndicatorLabel()->getString()), "Saved again");
    seconds(0.6); // 1.1 s: fading out
    EXPECT_EQ(toast->getParent(), root());
    EXPECT_LT(toast->getOpacity(), 255);
    seconds(0.25); // 1.35 s
    EXPECT_EQ(toast->getParent(), nullptr);
    EXPECT_FALSE(toast->isAlreadyOnScreen());

    // Gone, it can be shown again.
    toast->show();
    EXPECT_EQ(toast->getParent(), root());
    toast->removeFromParentAndCleanup(true);
    toast->release();
}

TEST_F(OverlaysTest, TheLoadingPanelKeepsTouchesUntilTappedAway)
{
    tap(CCPoint(100, 100));
    EXPECT_EQ(below->touches, 1);

    setIsPurchasing(true);
    setUserInteractionEnabled(false);
    addProgressIndicator("Buying...");
    KDActivityView* panel = currentProgressIndicator();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), root());
    EXPECT_EQ(std::string(panel->getTitleLabel()->getString()), "Buying...");
    EXPECT_EQ(panel->getOpacity(), 0);
    seconds(0.6);
    EXPECT_EQ(panel->getOpacity(), 204);
    drawScene("loading-panel");
    // The spinner's top spoke, white through the 0.8 panel, above the
    // middle; the dark panel everywhere else.
    const velorin_test::Rgba spoke = gl.pixel(kWidth / 2, kHeight / 2 + 14);
    EXPECT_GT(spoke.r, 120) << spoke;
    EXPECT_LT(gl.pixel(20, 20).r, 60);

    // The tap closes the panel; the scene does not hear it.
    tap(CCPoint(100, 100));
    EXPECT_EQ(below->touches, 1);
    EXPECT_EQ(currentProgressIndicator(), nullptr);
    EXPECT_TRUE(isUserInteractionEnabled());
    EXPECT_FALSE(isPurchasing());
    tap(CCPoint(100, 100));
    EXPECT_EQ(below->touches, 2);
}

// What the game asks of the shell while a purchase it started runs: the
// panel over a scene that hears nothing until the panel goes.
TEST_F(OverlaysTest, TheGamesLoadingPanelHoldsTouchesUntilTheShellRemovesIt)
{
    ShellServices shell;
    shell.addProgressIndicator(getLocalizedString("Loading"));
    ASSERT_NE(currentProgressIndicator(), nullptr);
    EXPECT_EQ(std::string(currentProgressIndicator()->getTitleLabel()->getString()), getLocalizedString("Loading"));
    EXPECT_TRUE(isPurchasing());
    EXPECT_FALSE(isUserInteractionEnabled());
    shell.removeProgressIndicator();
    EXPECT_EQ(currentProgressIndicator(), nullptr);
    EXPECT_FALSE(isPurchasing());
    tap(CCPoint(100, 100));
    EXPECT_EQ(below->touches, 1);
}

TEST_F(OverlaysTest, HidingLeavesTouchInputAsItIsRemovingTurnsItOn)
{
    const struct {
        bool hideOnly;
        bool touchesAfter;
    } cases[] = { { true, false }, { false, true } };
    for (const auto& c : cases) {
        below->touches = 0;
        setIsPurchasing(true);
        setUserInteractionEnabled(false);
        showProgressIndicator();
        ASSERT_NE(currentProgressIndicator(), nullptr);
        EXPECT_EQ(std::string(currentProgressIndicator()->getTitleLabel()->getString()),
            getLocalizedString("Loading"));
        if (c.hideOnly) {
            hideProgressIndicator();
        } else {
            removeProgressIndicator();
        }
        EXPECT_EQ(currentProgressIndicator(), nullptr);
        tap(CCPoint(100, 100));
        EXPECT_EQ(below->touches, c.touchesAfter ? 1 : 0) << (c.hideOnly ? "hidden" : "removed");
        EXPECT_EQ(isUserInteractionEnabled(), c.touchesAfter);
        EXPECT_EQ(isPurchasing(), c.hideOnly);
        setUserInteractionEnabled(true);
    }
}
