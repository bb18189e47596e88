// Tip panels in a parent under their one tag, replaced and removed on time,
// and the self-sizing bubble's tile counts.
#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "game/effects/CCMergerPictures.h"
#include "game/ui/CTipBase.h"
#include "game/ui/ToolTip.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::box;
using velorin_test::Rgba;
using velorin_test::wh;
using velorin_test::xy;

namespace {

// The side in pixels of the three square tip pictures, and the unit the bubble's measured size is
// checked against.
constexpr int kCorner = 16;

class ToolTipTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The bubble is drawn from these three pictures, each a distinct colour so one can be told
        // from another, and each must exist before any tip is built.
        writePicture("tips_bg_02.png", kCorner, kCorner, Rgba(90, 60, 30, 255));
        writePicture("tips_bg_01.png", kCorner, kCorner, Rgba(120, 80, 40, 255));
        writePicture("tips_bg_03.png", kCorner, kCorner, Rgba(150, 100, 50, 255));
    }

    // The comparison is a bool, so each child carrying the tip tag adds exactly one to the count.
    int tipsIn(CCNode* parent) const
    {
        int count = 0;
        CCArray* children = parent->getChildren();
        for (unsigned i = 0; children && i < children->count(); ++i) {
            count += static_cast<CCNode*>(children->objectAtIndex(i))->getTag() == ToolTip::kTipTag;
        }
        return count;
    }

    static ToolTip* tip(const char* text, int delay, CCNode* parent, bool replace)
    {
        // Every tip in these tests has the same 160 by 48 panel at (240, 160) with a 12-point
        // font, so only the text, delay, parent and replace flag vary.
        return ToolTip::create(CCSize(160, 48), CCPoint(240, 160), text, 12, delay, parent, replace);
    }
};

TEST_F(ToolTipTest, AReplacingTipTakesTheEarlierOnesPlace)
{
    ToolTip* first = tip("one", 0, screen(), false);
    ToolTip* second = tip("two", 0, screen(), false);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Two tips made without replacing stay side by side, and both carry the tag.
    EXPECT_EQ(tipsIn(screen()), 2) << "side by side under the same tag";
    EXPECT_EQ(first->getPanel()->getZOrder(), ToolTip::kTipZ);
    // A replacing tip removes one earlier tip: the count stays at 2, and the first tip's panel is
    // the one left without a parent.
    ToolTip* third = tip("three", 0, screen(), true);
    EXPECT_EQ(tipsIn(screen()), 2) << "one of the earlier ones went";
    EXPECT_EQ(third->getPanel()->getParent(), screen());
    EXPECT_EQ(first->getPanel()->getParent(), nullptr);
    EXPECT_EQ(wh(third->getPanel()->getContentSize()), wh(CCSize(160, 48)));
}

TEST_F(ToolTipTest, ADelayRemovesTheTipAfterItsBuilderIsGone)
{
    // A delay of 0 keeps the tip up even after 30 seconds. A delay of 2 keeps it at 1.9 seconds
    // and has removed it by 2.1 seconds.
    struct Case {
        int delay;
        double after;
        bool shown;
    } cases[] = {
        { 0, 30, true },
        { 2, 1.9, true },
        { 2, 2.1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.delay << " s after " << c.after << " s");
        // A fresh parent for each case keeps one case's tips from being counted in the next, and
        // it is removed at the end of the case.
        auto* parent = CCNode::create();
        screen()->addChild(parent);
        ASSERT_NE(tip("soon gone", c.delay, parent, true), nullptr);
        // The builder was autoreleased: the pool lets go of it now.
        CCPoolManager::sharedPoolManager()->pop();
        seconds(c.after);
        EXPECT_EQ(tipsIn(parent), c.shown ? 1 : 0);
        screen()->removeChild(parent, true);
    }
}

TEST_F(ToolTipTest, ATipWithoutParentIsNotShown)
{
    velorin_test::ReportLog log;
    // A tip with no parent is not built: create returns null and reports one line.
    EXPECT_EQ(tip("lost", 1, nullptr, true), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

TEST_F(ToolTipTest, BubbleTilesAreTheTextSizeInCornersRounded)
{
    // The text's box is as wide as asked; the columns are its width in
    // corners, rounded, so a box narrower than half a corner gets none.
    struct Case {
        const char* text;
        float width;
        float bubbleWidth;
    } cases[] = {
        { "", 6, 2 * kCorner },
        { "i", 7, 2 * kCorner },
        { "a", 9, 3 * kCorner },
        { "A tip that wraps onto more than one line of its box", 100, 8 * kCorner },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CTipBase* bubble = CTipBase::createWithText(c.width, c.text, 13);
        ASSERT_NE(bubble, nullptr);
        const CCSize size = bubble->getContentSize();
        EXPECT_EQ(size.width, c.bubbleWidth);
        EXPECT_GE(size.height, 2 * kCorner);
        // Whatever the text, the height is also a whole number of corners and at least two of
        // them.
        EXPECT_EQ(static_cast<int>(size.height) % kCorner, 0) << size.height;
        EXPECT_EQ(xy(bubble->getAnchorPoint()), xy(CCPoint(0.5f, 0.5f)));
    }
    CTipBase* tall = CTipBase::createWithText(100, "A tip that wraps onto more than one line of its box", 13);
    CTipBase* low = CTipBase::createWithText(100, "One line", 13);
    // The same 100 wide box with more wrapped lines must give a taller bubble.
    EXPECT_GT(tall->getContentSize().height, low->getContentSize().height) << "rows follow the lines";
}

} // namespace
