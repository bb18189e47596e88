// Merged rows and tiled panels, read back: mirrored copies side by side, and
// a panel whose corners and edges all face outward around its centre tiles.
#include <gtest/gtest.h>

#include "game/effects/CCMergerPictures.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::box;
using velorin_test::Rgba;
using velorin_test::wh;
using velorin_test::xy;

namespace {

// Opaque colours read back by exact comparison.
const Rgba kRed(255, 0, 0, 255);
const Rgba kGreen(0, 255, 0, 255);
const Rgba kBlue(0, 0, 255, 255);
const Rgba kGrey(128, 128, 128, 255);
// Side in pixels of each corner, edge and centre picture.
constexpr int kTile = 8;

class CCMergerPicturesTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Left half red, right half green.
        writePicture("halves.png", 8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
        // The corner's outer quadrant (top left) and the edge's outer half
        // (top) are blue, so that a read-back shows which way each tile faces.
        writePicture("corner.png", kTile, kTile, [](int x, int y) { return x < 4 && y < 4 ? kBlue : kRed; });
        // The edge picture is blue in its top half and green below.
        writePicture("edge.png", kTile, kTile, [](int, int y) { return y < 4 ? kBlue : kGreen; });
        // The centre picture is plain grey, so centre tiles show no direction.
        writePicture("centre.png", kTile, kTile, kGrey);
    }
};

TEST_F(CCMergerPicturesTest, MirroredCopiesStandSideBySide)
{
    CCSpriteMerger* row
        = CCMergerPictures::mergeSprites(CCSpriteAndNum::create("halves.png", 0, 3, -1, 1, false), nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(wh(row->getContentSize()), wh(CCSize(24, 4)));
    row->setAnchorPoint(CCPoint(0, 0));
    row->setPosition(CCPoint(10, 10));
    draw(row);
    for (int copy = 0; copy < 3; ++copy) {
        const int left = 10 + copy * 8;
        // Each copy shows green near its left edge and red near its right, the reverse of the
        // source picture.
        EXPECT_EQ(gl.pixel(left + 1, 12), kGreen) << "copy " << copy;
        EXPECT_EQ(gl.pixel(left + 6, 12), kRed) << "copy " << copy;
    }
    // x 35 lies just past the row's right edge at 10 + 24 = 34.
    EXPECT_EQ(gl.pixel(35, 12), Rgba(0, 0, 0, 255)) << "nothing past the third copy";
}

TEST_F(CCMergerPicturesTest, PanelOfTwelveBySevenIsFourteenByNineTiles)
{
    // A 12 x 7 centre area gets one ring of border tiles, giving 14 x 9 tiles.
    CCSpriteMerger* panel = CCMergerPictures::createBox("corner.png", "edge.png", "centre.png", 12, 7, false);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(wh(panel->getContentSize()), wh(CCSize(14 * kTile, 9 * kTile)));
    panel->setAnchorPoint(CCPoint(0, 0));
    constexpr int kLeft = 20, kBottom = 30;
    panel->setPosition(CCPoint(kLeft, kBottom));
    draw(panel);

    constexpr int kColumns = 14, kRows = 9;
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            const bool left = column == 0, right = column == kColumns - 1;
            const bool bottom = row == 0, top = row == kRows - 1;
            const bool sideX = left || right, sideY = bottom || top;
            // Quadrants of the tile, (0, 0) its lower left.
            for (int qy = 0; qy < 2; ++qy) {
                for (int qx = 0; qx < 2; ++qx) {
                    // A quadrant is on the outer side when it faces the panel edge of its tile's
                    // column or row.
                    const bool outX = (left && qx == 0) || (right && qx == 1);
                    const bool outY = (bottom && qy == 0) || (top && qy == 1);
                    Rgba expected = kGrey;
                    // Corner tiles are blue only in the quadrant facing out on both axes; edge
                    // tiles are blue in the half facing out.
                    if (sideX && sideY) {
                        expected = outX && outY ? kBlue : kRed;
                    } else if (sideX || sideY) {
                        expected = outX || outY ? kBlue : kGreen;
                    }
                    // Samples the middle of each 4-pixel quadrant.
                    const int x = kLeft + column * kTile + qx * 4 + 2;
                    const int y = kBottom + row * kTile + qy * 4 + 2;
                    EXPECT_EQ(gl.pixel(x, y), expected)
                        << "tile " << column << "," << row << " quadrant " << qx << "," << qy;
                }
            }
        }
    }
    // Pixels just to the right of and just above the panel are background.
    EXPECT_EQ(gl.pixel(kLeft + kColumns * kTile + 2, kBottom + 2), Rgba(0, 0, 0, 255));
    EXPECT_EQ(gl.pixel(kLeft + 2, kBottom + kRows * kTile + 2), Rgba(0, 0, 0, 255));
}

TEST_F(CCMergerPicturesTest, MissingPictureIsLeftOutWithOneLine)
{
    // The log collects report lines written while it exists.
    velorin_test::ReportLog log;
    CCSpriteMerger* row = CCMergerPictures::mergeSprites(CCSpriteAndNum::create("halves.png", 0, 1, false),
        CCSpriteAndNum::create("absent.png", 0, 1, false), CCSpriteAndNum::create("halves.png", 0, 1, false),
        nullptr);
    ASSERT_NE(row, nullptr);
    // The missing picture leaves no gap: the two 8-pixel pictures that exist make 16.
    EXPECT_EQ(wh(row->getContentSize()), wh(CCSize(16, 4))) << "the two pictures that exist, side by side";
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find("absent.png"), std::string::npos) << log.text();
}

TEST_F(CCMergerPicturesTest, OpacityReachesEveryMergedPicture)
{
    // A 1 x 1 panel is 3 x 3 tiles, 24 pixels square. Pixel (12, 12) falls in the centre tile and
    // (2, 2) in a corner.
    CCSpriteMerger* panel = CCMergerPictures::createBox("corner.png", "edge.png", "centre.png", 1, 1, false);
    ASSERT_NE(panel, nullptr);
    panel->setAnchorPoint(CCPoint(0, 0));
    // Opacity 0 on the merger hides every merged picture, leaving only the background.
    panel->setOpacity(0);
    draw(panel);
    EXPECT_EQ(gl.pixel(12, 12), Rgba(0, 0, 0, 255)) << "the centre tile is see-through";
    EXPECT_EQ(gl.pixel(2, 2), Rgba(0, 0, 0, 255)) << "the corner too";
}

} // namespace
