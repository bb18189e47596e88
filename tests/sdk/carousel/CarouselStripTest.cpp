/*
 * Checks the endless carousel strips. A counting cell type, a model that numbers cells along an
 * unbounded sequence and reuses pooled cells, and a delegate that logs scroll events all feed
 * strips built by makeStrip. The tests cover the circle view's arc scaling, tiling at far offsets
 * both ways, the bounded reuse pool, reload, and a fling's deceleration with its recentring at the
 * end. Expectations rest on the fixed cell and strip sizes declared at the top.
 */
#include "sdk/carousel/UIInfiniteCircleView.h"

#include "tests/sdk/SdkFixture.h"
#include "tests/support/Finger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace velorin_test;
using engine2d::CCNode;
using engine2d::CCPoint;
using engine2d::CCRect;
using engine2d::CCSize;

namespace {

// These sizes drive the expected counts. A 480-point strip spans 2.4 cells of 200 points, so at
// most four cells can touch it at once.
constexpr float kCellWidth = 200.0f;
constexpr float kCellHeight = 150.0f;
constexpr float kStripWidth = 480.0f;

// A plain cell that counts how many of its kind live.
class CountedCell : public CCNode {
public:
    // Construction and destruction move one shared counter, so alive() tells how many CountedCells
    // exist at a given moment.
    CountedCell() { ++s_alive; }
    ~CountedCell() override { --s_alive; }
    static int alive() { return s_alive; }

private:
    // This counter is shared by every test in the process and is never reset between tests.
    static inline int s_alive = 0;
};

// Cells numbered along an endless sequence (their tag), as the carousel's
// controller gives ads around a circle.
class NumberedCells : public UIInfiniteScrollViewModel {
public:
    // The first cell is number 0. Each neighbour is numbered from the tag of the cell beside it,
    // one up to the right and one down to the left, so the numbers run on in both directions. For
    // example, the cell left of 0 is -1.
    CCNode* firstCellViewOfAllforScrollView(UIInfiniteScrollView* view) override { return cell(0, view); }
    CCNode* cellViewRightBesidesCellView(CCNode* beside, UIInfiniteScrollView* view) override
    {
        return cell(beside->getTag() + 1, view);
    }
    CCNode* cellViewLeftBesidesCellView(CCNode* beside, UIInfiniteScrollView* view) override
    {
        return cell(beside->getTag() - 1, view);
    }
    // Every cell has the same fixed size, and the layout checks below rely on it.
    float heightOfHighestView() override { return kCellHeight; }
    float widthOfCellView(CCNode*) override { return kCellWidth; }

    // When set, every request gets null, which stands for a model with nothing to show.
    bool empty = false;
    // Only newly built cells raise this count; a cell taken from the strip's pool does not.
    int made = 0;

private:
    // Takes a pooled cell from the strip first and builds a new CountedCell only when the pool
    // gives null. Either way the tag is overwritten with the requested number, so a reused cell
    // carries its new place in the sequence.
    CCNode* cell(int number, UIInfiniteScrollView* view)
    {
        if (empty) {
            return nullptr;
        }
        CCNode* node = view->dequeueReusableCell();
        if (!node) {
            node = new CountedCell();
            // autorelease hands the new cell to the current pool, so it lives on only if the strip
            // keeps it.
            node->autorelease();
            node->setContentSize(CCSize(kCellWidth, kCellHeight));
            ++made;
        }
        node->setTag(number);
        return node;
    }
};

// Records drag and deceleration events in order but only counts scroll callbacks.
class EventLog : public UIInfiniteScrollViewDelegate {
public:
    void scrollViewDidScroll(UIInfiniteScrollView*) override { ++scrolls; }
    void scrollViewDidEndDecelerating(UIInfiniteScrollView*) override { events.push_back("end-decelerating"); }
    void scrollViewWillBeginDragging(UIInfiniteScrollView*) override { events.push_back("begin-dragging"); }
    void scrollViewDidEndDragging(UIInfiniteScrollView*, bool willDecelerate) override
    {
        // The flag tells a drag that ends in a fling apart from one that ends at rest.
        events.push_back(willDecelerate ? "end-dragging-fling" : "end-dragging");
    }
    std::vector<std::string> events;
    int scrolls = 0;
};

// Builds a strip of the given type spanning the full 480-point width and 180 points high, wired to
// the given model and delegate, then autoreleases it.
template <typename Strip> Strip* makeStrip(UIInfiniteScrollViewModel* model, UIInfiniteScrollViewDelegate* delegate)
{
    auto* strip = new Strip();
    strip->initWithFrame(CCRect(0, 0, kStripWidth, 180), model, delegate);
    strip->autorelease();
    return strip;
}

// These empty subclasses are the types makeStrip builds; they add nothing to the base behaviour.
class PlainStrip : public UIInfiniteScrollView { };
class CircleStrip : public UIInfiniteCircleView { };

class CarouselStripTest : public SdkTest {
protected:
    // Lists the tags of the tiled cells in the order visibleTiledCells gives them.
    std::vector<int> tags(UIInfiniteScrollView* strip)
    {
        std::vector<int> numbers;
        for (CCNode* cell : strip->visibleTiledCells()) {
            numbers.push_back(cell->getTag());
        }
        return numbers;
    }

    NumberedCells cells;
    EventLog log;
};

TEST_F(CarouselStripTest, CellsShrinkAlongAnArcAwayFromTheMiddleOfA480PointStrip)
{
    // Expected scale by the distance of a cell's centre from the strip's middle. It is symmetric
    // (-60 reads as 60), and from 120 on it stays flat at 0.618. So cells past a quarter of the
    // 480-point width (120 points) shrink no further.
    const struct {
        float distance;
        float scale;
    } table[] = { { 0, 1.0f }, { 30, 0.985f }, { 60, 0.940f }, { -60, 0.940f }, { 100, 0.801f }, { 119, 0.637f },
        { 120, 0.618f }, { 200, 0.618f } };
    for (const auto& row : table) {
        EXPECT_NEAR(UIInfiniteCircleView::scaleAtDistance(row.distance, kStripWidth), row.scale, 0.006f)
            << "at " << row.distance;
    }

    CircleStrip* strip = makeStrip<CircleStrip>(&cells, &log);
    scene->addChild(strip);
    // A far offset places several cells around the middle of the content, so they get tiled.
    strip->setContentOffset(CCPoint(4000, 0));
    strip->layoutIfNeeded();
    ASSERT_GE(strip->visibleTiledCells().size(), 3u);
    // This is the middle of the visible area in content coordinates. A cell whose centre lies
    // within half a cell width (100 points) of it counts as the middle cell.
    const float middle = strip->bounds().getMinX() + kStripWidth / 2;
    bool sawMiddle = false;
    for (CCNode* cell : strip->visibleTiledCells()) {
        const CCRect frame = UIInfiniteScrollView::frameOf(cell);
        const float centre = frame.origin.x + frame.size.width / 2;
        const float distance = centre - middle;
        sawMiddle = sawMiddle || std::fabs(distance) < kCellWidth / 2;
        EXPECT_NEAR(frame.origin.y, UIInfiniteCircleView::kCellTop, 0.01f) << "every cell hangs from the row's top";
        EXPECT_GE(cell->getScaleX(), UIInfiniteCircleView::kMinScale - 0.001f);
        EXPECT_LE(cell->getScaleX(), 1.0f);
    }
    EXPECT_TRUE(sawMiddle);
    // The row: each cell starts the spacing after the one before.
    strip->setCellSpacing(16);
    // Changing the spacing needs an explicit relayout before the row reflects it.
    strip->setNeedsLayout();
    strip->layoutIfNeeded();
    const auto& row = strip->visibleTiledCells();
    for (std::size_t i = 1; i < row.size(); ++i) {
        EXPECT_NEAR(UIInfiniteScrollView::frameOf(row[i]).getMinX(),
            UIInfiniteScrollView::frameOf(row[i - 1]).getMaxX() + 16, 0.01f);
    }
}

TEST_F(CarouselStripTest, ScrollingFarBothWaysNeverRunsOutAndKeepsOnlyTheCellsOverTheVisibleArea)
{
    PlainStrip* strip = makeStrip<PlainStrip>(&cells, &log);
    scene->addChild(strip);
    // These offsets jump forwards and back across hundreds of thousands of points, including a
    // return to 0 and one just under 480000. They show the strip never runs out of cells.
    const float offsets[] = { 0, 130, 560, 2000, 250000, 249000, 240000, 1500, 37, 0, 479999 };
    for (float x : offsets) {
        SCOPED_TRACE(x);
        strip->setContentOffset(CCPoint(x, 0));
        strip->layoutIfNeeded();
        const CCRect visible = strip->bounds();
        const auto& row = strip->visibleTiledCells();
        ASSERT_FALSE(row.empty());
        // The row must cover the visible area from edge to edge, while every cell must still
        // overlap it.
        EXPECT_LE(UIInfiniteScrollView::frameOf(row.front()).getMinX(), visible.getMinX());
        EXPECT_GE(UIInfiniteScrollView::frameOf(row.back()).getMaxX(), visible.getMaxX());
        for (std::size_t i = 0; i < row.size(); ++i) {
            const CCRect frame = UIInfiniteScrollView::frameOf(row[i]);
            EXPECT_TRUE(frame.getMaxX() >= visible.getMinX() && frame.getMinX() <= visible.getMaxX())
                << "cell " << i << " lies outside the visible area";
            if (i > 0) {
                EXPECT_EQ(row[i]->getTag(), row[i - 1]->getTag() + 1) << "the sequence runs on unbroken";
                // With no spacing set, each cell starts exactly where the one before ends.
                EXPECT_NEAR(frame.getMinX(), UIInfiniteScrollView::frameOf(row[i - 1]).getMaxX(), 0.01f);
            }
            EXPECT_TRUE(strip->hasSubview(row[i]));
        }
        // With 200-point cells over 480 points, four is the most that can touch the window. For
        // example, one shows its last 20 points, two show whole, and one shows its first 60.
        EXPECT_LE(row.size(), 4u);
        EXPECT_LE(strip->pooledCellCount(), UIInfiniteReuseScrollView::kPoolLimit);
    }
    // Cells made and let go of within a layout wait for the frame's pool.
    engine2d::CCPoolManager::sharedPoolManager()->pop();
    // Once the pool pops, only the cells still tiled (up to four) and those waiting in the reuse
    // pool may remain.
    EXPECT_LE(CountedCell::alive(), 4 + static_cast<int>(UIInfiniteReuseScrollView::kPoolLimit))
        << "cells that leave go to the pool or are let go of";
}

TEST_F(CarouselStripTest, TheSixthCellGivenBackToAFullPoolIsDropped)
{
    CircleStrip* strip = makeStrip<CircleStrip>(&cells, &log);
    // Counted from here because the counter is shared with earlier tests.
    const int before = CountedCell::alive();
    for (int i = 0; i < 6; ++i) {
        auto* cell = new CountedCell();
        cell->setTag(100 + i);
        // The qualified name calls the reuse view's own enqueue, not any override in the circle
        // view.
        strip->UIInfiniteReuseScrollView::enqueueReuseableCell(cell);
        // The test drops its own reference, so only a retain by the pool keeps a cell alive. The
        // count rises by five for the kept cells, and the sixth is destroyed here.
        cell->release();
    }
    EXPECT_EQ(strip->pooledCellCount(), UIInfiniteReuseScrollView::kPoolLimit);
    EXPECT_EQ(CountedCell::alive(), before + 5);
    CCNode* first = strip->dequeueReusableCell();
    ASSERT_NE(first, nullptr);
    // The oldest pooled cell comes back first.
    EXPECT_EQ(first->getTag(), 100);
    // A memory warning empties the pool, after which dequeuing yields null.
    strip->didReceiveMemoryWarning();
    EXPECT_EQ(strip->pooledCellCount(), 0u);
    EXPECT_EQ(strip->dequeueReusableCell(), nullptr);
}

TEST_F(CarouselStripTest, AfterAReloadTheStripIsEmptyUntilTheNextLayout)
{
    CircleStrip* strip = makeStrip<CircleStrip>(&cells, &log);
    scene->addChild(strip);
    strip->layoutIfNeeded();
    ASSERT_FALSE(strip->visibleTiledCells().empty());
    // reloadData drops the tiled cells and empties the pool at once. It also sets the content
    // width to kContentWidths strip widths, but tiles nothing until the next layout.
    strip->reloadData();
    EXPECT_TRUE(strip->visibleTiledCells().empty());
    EXPECT_EQ(strip->pooledCellCount(), 0u);
    EXPECT_FLOAT_EQ(strip->contentAreaSize().width, kStripWidth * UIInfiniteScrollView::kContentWidths);
    strip->layoutIfNeeded();
    EXPECT_FALSE(strip->visibleTiledCells().empty());

    // With a model that returns null for every cell, layout tiles nothing and the strip refuses a
    // scroll to the top.
    cells.empty = true;
    strip->reloadData();
    strip->layoutIfNeeded();
    EXPECT_TRUE(strip->visibleTiledCells().empty()) << "nothing to give: nothing is tiled";
    EXPECT_FALSE(strip->scrollViewShouldScrollToTop());
}

TEST_F(CarouselStripTest, AFlingDeceleratesOnTheFrameClockAndItsEndRecentresWithoutMovingTheCells)
{
    PlainStrip* strip = makeStrip<PlainStrip>(&cells, &log);
    scene->addChild(strip);
    // Starting at offset 600 with cells already tiled gives the drag a row to move.
    strip->setContentOffset(CCPoint(600, 0));
    strip->layoutIfNeeded();
    // The frame count before the touches, compared again after the lift.
    const unsigned drawn = director->getTotalFrames();

    // The strip fills the top 180 points of the 320-point screen; its cells
    // (centred on the 150-point content's bottom edge) lie from 75 to 225
    // points down, and a finger that goes down beside them is not the
    // strip's: it goes down on a cell.
    finger::press(CCPoint(400, 170));
    frame();
    // Seven leftward moves of 30 points each, from 380 down to 200, with a frame between each,
    // make a fast drag that should end in a fling.
    for (int x = 380; x >= 200; x -= 30) {
        finger::drag(CCPoint(static_cast<float>(x), 170));
        frame();
    }
    finger::lift(CCPoint(200, 170));
    EXPECT_EQ(director->getTotalFrames(), drawn) << "no frame is drawn from inside the touch handling";
    // The touches must yield exactly one begin and one end event; the end reports a fling, and
    // deceleration is still running afterwards.
    ASSERT_EQ(log.events.size(), 2u);
    EXPECT_EQ(log.events[0], "begin-dragging");
    EXPECT_EQ(log.events[1], "end-dragging-fling");
    EXPECT_TRUE(strip->isDecelerating());
    EXPECT_GT(log.scrolls, 0);

    const float released = strip->contentOffset().x;
    std::vector<std::pair<int, float>> before;
    // Each frame while still decelerating, this records every tiled cell's tag and its position
    // relative to the offset. The last record left is the state just before the fling ends.
    ASSERT_TRUE(framesUntil([&] {
        if (strip->isDecelerating()) {
            before.clear();
            for (CCNode* cell : strip->visibleTiledCells()) {
                before.emplace_back(cell->getTag(), UIInfiniteScrollView::frameOf(cell).getMinX() - strip->contentOffset().x);
            }
        }
        return !strip->isDecelerating();
    }));
    ASSERT_EQ(log.events.size(), 3u);
    EXPECT_EQ(log.events[2], "end-decelerating");
    // When deceleration ends, the offset is reset to the middle of the content area, that is
    // (content width - 480) / 2.
    const float centre = (strip->contentAreaSize().width - kStripWidth) / 2;
    EXPECT_FLOAT_EQ(strip->contentOffset().x, centre) << "released at " << released;
    // Every cell seen in the last decelerating frame that is still tiled must sit within 40 points
    // of its earlier on-screen position. So recentring moves the cells along with the offset.
    for (const auto& [tag, onScreen] : before) {
        for (CCNode* cell : strip->visibleTiledCells()) {
            if (cell->getTag() == tag) {
                EXPECT_NEAR(UIInfiniteScrollView::frameOf(cell).getMinX() - strip->contentOffset().x, onScreen, 40.0f)
                    << "recentring keeps cell " << tag << " where it was on screen";
            }
        }
    }

    // A slow drag ends without a fling.
    log.events.clear();
    // A 10-point move across two frames is too slow to fling, so the drag ends at rest and nothing
    // decelerates.
    finger::press(CCPoint(300, 170));
    frame();
    finger::drag(CCPoint(290, 170));
    frame();
    frame();
    finger::lift(CCPoint(290, 170));
    EXPECT_EQ(log.events, (std::vector<std::string> { "begin-dragging", "end-dragging" }));
    EXPECT_FALSE(strip->isDecelerating());
}

} // namespace
