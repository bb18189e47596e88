// The water's height field and mesh without GL: the shape a drop leaves, the
// strip over the pool, drops at the edge, how the water settles with and
// without damping, and the sizes it refuses.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCGeometry.h"
#include "game/effects/RippleModel.h"
#include "tests/support/ReportLog.h"

using engine2d::CCPoint;

namespace {

// A model over a window-sized picture, as the main menu makes it.
struct Water {
    explicit Water(unsigned int width = 480, unsigned int height = 320, unsigned int meshFactor = 4)
    {
        ok = model.setup(width, height, meshFactor, 2, width, height);
    }
    // The summed magnitude of the surface.
    float energy() const
    {
        float sum = 0;
        for (int y = 0; y < static_cast<int>(model.getPoolHeight()); ++y) {
            for (int x = 0; x < static_cast<int>(model.getPoolWidth()); ++x) {
                sum += std::fabs(model.heightAt(x, y));
            }
        }
        return sum;
    }
    // The cell's point at the centre of cell (x, y) with a mesh factor of 4.
    static CCPoint cellCentre(int x, int y) { return CCPoint(x * 4.0f + 2, y * 4.0f + 2); }

    RippleModel model;
    bool ok = false;
};

TEST(RippleModelTest, ADropOfRadiusTwoPushesAHollowAroundItsCell)
{
    Water water;
    ASSERT_TRUE(water.ok);
    water.model.addDrop(Water::cellCentre(60, 40));
    const float diagonal = -(std::cos(std::sqrt(2.0f) / 2 * 3.14159265f) + 1) * 256;
    struct Case {
        int dx, dy;
        float height;
    } cases[] = {
        { 0, 0, -512 },
        { 1, 0, -256 },
        { -1, 0, -256 },
        { 0, 1, -256 },
        { 0, -1, -256 },
        { 1, 1, diagonal },
        { -1, -1, diagonal },
        { 2, 0, 0 },
        { 2, 1, 0 },
        { 2, 2, 0 },
        { 3, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
        EXPECT_NEAR(water.model.heightAt(60 + c.dx, 40 + c.dy), c.height, 0.01f);
    }
    EXPECT_NEAR(diagonal, -100.94f, 0.01f);
}

TEST(RippleModelTest, TheStripCoversTheWholePoolWithJoinedRows)
{
    Water water;
    ASSERT_TRUE(water.ok);
    EXPECT_EQ(water.model.getPoolWidth(), 120u);
    EXPECT_EQ(water.model.getPoolHeight(), 80u);
    EXPECT_EQ(water.model.indexCount(), 19118u);
    EXPECT_EQ(water.model.indexDataSize(), 2u * 19118u);
    EXPECT_EQ(water.model.vertexDataSize(), 120u * 80u * 8u);

    // A pool of 3 x 3 cells: the rows run the same way, the odd one starting
    // from the row above, and repeated ends join them.
    RippleModel small;
    ASSERT_TRUE(small.setup(12, 12, 4, 2, 12, 12));
    ASSERT_EQ(small.indexCount(), 16u);
    const std::vector<std::uint16_t> expected = { 0, 0, 3, 1, 4, 2, 5, 5, 6, 6, 3, 7, 4, 8, 5, 5 };
    EXPECT_EQ(std::vector<std::uint16_t>(small.indexData(), small.indexData() + 16), expected);
    // Vertices span the picture, row 0 at the bottom.
    const float* v = small.vertexData();
    EXPECT_EQ((std::vector<float>(v, v + 6)), (std::vector<float> { 0, 0, 6, 0, 12, 0 }));
    EXPECT_EQ((std::vector<float>(v + 12, v + 18)), (std::vector<float> { 0, 12, 6, 12, 12, 12 }));
}

TEST(RippleModelTest, StillWaterMapsThePictureUprightAndStopsWorking)
{
    Water water;
    ASSERT_TRUE(water.ok);
    EXPECT_TRUE(water.model.isActive());
    water.model.step();
    EXPECT_FALSE(water.model.isActive());
    const float* st = water.model.texCoordData();
    const unsigned int w = water.model.getPoolWidth();
    const unsigned int h = water.model.getPoolHeight();
    auto at = [&](unsigned int x, unsigned int y) { return std::make_pair(st[2 * (y * w + x)], st[2 * (y * w + x) + 1]); };
    // Bottom left shows the picture's bottom left (t counts from the top).
    EXPECT_NEAR(at(0, 0).first, 0, 1e-4);
    EXPECT_NEAR(at(0, 0).second, 1, 1e-4);
    EXPECT_NEAR(at(w - 1, h - 1).first, 1, 0.01);
    EXPECT_NEAR(at(w - 1, h - 1).second, 0, 0.01);
    // Still water steps no more: the coordinates are left as they are.
    const std::vector<float> before(st, st + 2 * w * h);
    water.model.step();
    EXPECT_EQ(std::vector<float>(st, st + 2 * w * h), before);
}

TEST(RippleModelTest, ADropBendsTheCoordinatesAroundIt)
{
    Water water;
    ASSERT_TRUE(water.ok);
    water.model.step();
    const unsigned int w = water.model.getPoolWidth();
    const std::vector<float> still(water.model.texCoordData(), water.model.texCoordData() + 2 * w * 80);
    water.model.addDrop(Water::cellCentre(60, 40));
    water.model.step();
    EXPECT_TRUE(water.model.isActive());
    const float* st = water.model.texCoordData();
    const std::size_t beside = 2 * (40 * w + 62);
    EXPECT_NE(st[beside + 1], still[beside + 1]);
    // Far away, nothing moved yet.
    const std::size_t far = 2 * (5 * w + 5);
    EXPECT_EQ(st[far], still[far]);
    EXPECT_EQ(st[far + 1], still[far + 1]);
}

TEST(RippleModelTest, ADropInTheCornerTouchesOnlyThePool)
{
    Water water;
    ASSERT_TRUE(water.ok);
    water.model.addDrop(CCPoint(0, 0));
    EXPECT_FLOAT_EQ(water.model.heightAt(0, 0), -512);
    EXPECT_FLOAT_EQ(water.model.heightAt(1, 0), -256);
    EXPECT_FLOAT_EQ(water.model.heightAt(0, 1), -256);
    EXPECT_NEAR(water.model.heightAt(1, 1), -100.94f, 0.01f);
    // The border stays flat: the quarters of the drop outside are dropped.
    for (int i = -1; i <= 3; ++i) {
        EXPECT_EQ(water.model.heightAt(-1, i), 0) << i;
        EXPECT_EQ(water.model.heightAt(i, -1), 0) << i;
    }
    // The far corner of the window is just past the last cell: only the
    // drop's inner diagonal reaches into the pool.
    water.model.addDrop(CCPoint(480, 320));
    EXPECT_NEAR(water.model.heightAt(119, 79), -100.94f, 0.01f);
    EXPECT_EQ(water.model.heightAt(118, 79), 0);
    EXPECT_EQ(water.model.heightAt(120, 79), 0);
    EXPECT_EQ(water.model.heightAt(119, 80), 0);
    // A point far off the pool touches nothing.
    const float before = water.energy();
    water.model.addDrop(CCPoint(1e30f, 1e30f));
    EXPECT_EQ(water.energy(), before);
}

TEST(RippleModelTest, DampingDecidesHowFastTheRingsDie)
{
    struct Case {
        bool noDamping;
        float divisor;
    } cases[] = { { false, 16 }, { false, 32 }, { true, 16 } };
    std::vector<float> energies;
    std::vector<bool> settled;
    for (const Case& c : cases) {
        Water water(96, 64, 4);
        ASSERT_TRUE(water.ok);
        water.model.setDamping(c.noDamping, c.divisor);
        water.model.addDrop(CCPoint(48, 32));
        for (int i = 0; i < 200; ++i) {
            water.model.step();
        }
        energies.push_back(water.energy());
        bool still = false;
        for (int i = 0; i < 20000 && !still; ++i) {
            water.model.step();
            still = !water.model.isActive();
        }
        settled.push_back(still);
    }
    // After the same steps, divisor 16 has taken more away than 32, and no
    // damping keeps the most.
    EXPECT_LT(energies[0], energies[1]);
    EXPECT_LT(energies[1], energies[2]);
    EXPECT_TRUE(settled[0]);
    EXPECT_TRUE(settled[1]);
    EXPECT_FALSE(settled[2]);
}

TEST(RippleModelTest, PoolsTooSmallOrTooLargeAreRefusedWithALine)
{
    struct Case {
        unsigned int width, height, meshFactor;
        const char* says;
    } cases[] = {
        { 4, 320, 4, "under two cells" },
        { 480, 7, 4, "under two cells" },
        { 480, 320, 0, "under two cells" },
        { 257, 257, 1, "16-bit indices" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " / " << c.meshFactor);
        velorin_test::ReportLog log;
        RippleModel model;
        EXPECT_FALSE(model.setup(c.width, c.height, c.meshFactor, 2, c.width, c.height));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_NE(log.text().find(c.says), std::string::npos) << log.text();
        EXPECT_EQ(model.vertexData(), nullptr);
        EXPECT_EQ(model.indexData(), nullptr);
        // A refused model takes drops and steps without touching memory.
        model.addDrop(CCPoint(1, 1));
        model.step();
    }
    // The largest pool 16-bit indices reach is taken.
    RippleModel largest;
    EXPECT_TRUE(largest.setup(256, 256, 1, 2, 256, 256));
}

} // namespace
