// The fish pictures face the way the game swims them: a fish that is not
// turned swims to the left, so its head (the eye) is in the left half and its
// tail fans out at the right edge.
#include "assets/bundle/Art.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct Drawn {
    int width, height;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Drawn drawn(const assets::FishLook& look, int width, int height)
{
    assets::Canvas canvas(width, height, 1.0);
    assets::drawFish(canvas.cr(), look, width, height, 0.0, 0.0);
    return { width, height, canvas.rgba() };
}

// How many rows hold some of the fish between columns fromX and toX.
int coveredRows(const Drawn& fish, int fromX, int toX)
{
    int rows = 0;
    for (int y = 0; y < fish.height; ++y) {
        for (int x = fromX; x < toX; ++x) {
            if (fish.at(x, y)[3] > 128) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

TEST(FishArtTest, FishFaceLeftWithTheirTailAtTheRight)
{
    const assets::Colour navy { 40 / 255.0, 60 / 255.0, 130 / 255.0 };
    const assets::Colour fin { 30 / 255.0, 40 / 255.0, 90 / 255.0 };
    const struct {
        const char* name;
        assets::FishLook look;
    } looks[] = {
        { "plain", { navy, fin } },
        { "striped", { navy, fin, 0.26, 0.2, 2 } },
        { "billed", { navy, fin, 0.3, 0.2, 0, false, true } },
        { "lure", { navy, fin, 0.25, 0.2, 0, false, false, false, false, true } },
    };
    for (const auto& [name, look] : looks) {
        const Drawn fish = drawn(look, 120, 60);
        // The eye is the only white in a dark fish.
        long eyeX = 0, whites = 0;
        for (int y = 0; y < fish.height; ++y) {
            for (int x = 0; x < fish.width; ++x) {
                const std::uint8_t* p = fish.at(x, y);
                if (p[0] > 240 && p[1] > 240 && p[2] > 240 && p[3] > 240) {
                    eyeX += x;
                    ++whites;
                }
            }
        }
        ASSERT_GT(whites, 0) << name;
        EXPECT_LT(eyeX / whites, fish.width / 2) << name << ": the eye is in the right half";
        // The tail spreads to most of the height at the right edge; the nose
        // at the left is narrow.
        const int tail = coveredRows(fish, fish.width - fish.width / 8, fish.width);
        const int nose = coveredRows(fish, 0, fish.width / 8);
        EXPECT_GT(tail, nose) << name << ": tail " << tail << " rows, nose " << nose;
    }
}

} // namespace
