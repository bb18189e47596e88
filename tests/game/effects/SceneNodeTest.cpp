// The water node drawn and read back: still water shows the picture as a
// plain sprite would, a drop changes the pixels around it, the buffers are
// replaced (the old ones given back) on a return to the foreground, and
// water that cannot be set up leaves the picture plain, without buffers.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTextureCache.h"
#include "game/effects/RippleModel.h"
#include "game/effects/SceneNode.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::Rgba;

namespace {

// Blocks of 40 points in colours that differ block by block.
Rgba blockColour(int x, int y)
{
    const int bx = x / 40, by = y / 40;
    return Rgba(30 * (bx % 8), 30 * (by % 8), (bx + by) % 2 ? 220 : 40, 255);
}

class SceneNodeTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        writePicture("water.png", kWidth, kHeight, blockColour);
    }

    // A water node over the picture, as the main menu makes it.
    SceneNode* water(unsigned int meshFactor = 4)
    {
        SceneNode* node = SceneNode::create(meshFactor);
        EXPECT_NE(node, nullptr);
        node->loadShader("Shader.vsh", "Shader.fsh");
        EXPECT_TRUE(node->initWithTextureFile("water.png"));
        node->setDamping(false, 16);
        node->setAnchorPoint(CCPoint(0, 0));
        node->setPosition(CCPoint(0, 0));
        return node;
    }

    // The centres of the blocks, away from their edges.
    static std::vector<std::pair<int, int>> samplePoints()
    {
        std::vector<std::pair<int, int>> points;
        for (int y = 20; y < kHeight; y += 40) {
            for (int x = 20; x < kWidth; x += 40) {
                points.emplace_back(x, y);
            }
        }
        return points;
    }

    std::vector<Rgba> sample()
    {
        std::vector<Rgba> colours;
        for (auto [x, y] : samplePoints()) {
            colours.push_back(gl.pixel(x, y));
        }
        return colours;
    }
};

TEST_F(SceneNodeTest, StillWaterShowsThePlainPicture)
{
    CCSprite* plain = CCSprite::spriteWithFile("water.png");
    ASSERT_NE(plain, nullptr);
    plain->setAnchorPoint(CCPoint(0, 0));
    plain->setPosition(CCPoint(0, 0));
    draw(plain);
    const std::vector<Rgba> expected = sample();
    // The picture is upright: its top-left block is at the top left.
    EXPECT_EQ(gl.pixel(20, kHeight - 20), blockColour(20, 20));

    SceneNode* node = water();
    draw(node);
    EXPECT_EQ(sample(), expected);
    ASSERT_NE(node->getModel(), nullptr);
    EXPECT_FALSE(node->getModel()->isActive()) << "still water keeps stepping";
    draw(node);
    EXPECT_EQ(sample(), expected);
}

TEST_F(SceneNodeTest, ADropChangesThePixelsAroundIt)
{
    SceneNode* node = water();
    draw(node);
    const std::vector<Rgba> still = sample();
    node->touchAt(CCPoint(240, 160));
    int changed = 0;
    for (int frame = 0; frame < 30; ++frame) {
        draw(node);
        const std::vector<Rgba> now = sample();
        for (size_t i = 0; i < now.size(); ++i) {
            changed += now[i] != still[i];
        }
    }
    EXPECT_GT(changed, 0);
    // Far from a drop the picture has not moved after one frame.
    SceneNode* fresh = water();
    fresh->touchAt(CCPoint(460, 300));
    draw(fresh);
    EXPECT_EQ(gl.pixel(20, 20), still[0]);
}

TEST_F(SceneNodeTest, TheBuffersAreMadeAnewOnAReturnToTheForeground)
{
    SceneNode* node = water();
    const GLuint before[3] = { node->getIndexBuffer(), node->getVertexBuffer(), node->getTexCoordBuffer() };
    for (GLuint name : before) {
        EXPECT_TRUE(glIsBuffer(name)) << name;
    }
    node->onComeToForeground(nullptr);
    for (GLuint name : before) {
        EXPECT_FALSE(glIsBuffer(name)) << "buffer " << name << " is left behind";
    }
    for (GLuint name : { node->getIndexBuffer(), node->getVertexBuffer(), node->getTexCoordBuffer() }) {
        EXPECT_TRUE(glIsBuffer(name)) << name;
    }
    // And the new buffers draw the same picture.
    draw(node);
    const std::vector<Rgba> again = sample();
    CCSprite* plain = CCSprite::spriteWithFile("water.png");
    ASSERT_NE(plain, nullptr);
    plain->setAnchorPoint(CCPoint(0, 0));
    draw(plain);
    EXPECT_EQ(again, sample());
}

TEST_F(SceneNodeTest, WaterThatCannotBeSetUpLeavesThePlainPicture)
{
    CCSprite* plain = CCSprite::spriteWithFile("water.png");
    ASSERT_NE(plain, nullptr);
    plain->setAnchorPoint(CCPoint(0, 0));
    draw(plain);
    const std::vector<Rgba> expected = sample();

    // Cells of 400 points leave a pool of one cell by one.
    velorin_test::ReportLog log;
    SceneNode* node = water(400);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_EQ(node->getModel(), nullptr);
    EXPECT_EQ(node->getVertexBuffer(), 0u);
    EXPECT_EQ(node->getIndexBuffer(), 0u);
    node->touchAt(CCPoint(240, 160));
    node->onComeToForeground(nullptr);
    EXPECT_EQ(node->getVertexBuffer(), 0u);
    draw(node);
    EXPECT_EQ(sample(), expected);
}

TEST_F(SceneNodeTest, AMissingPictureIsRefused)
{
    SceneNode* node = SceneNode::create(4);
    ASSERT_NE(node, nullptr);
    node->loadShader("Shader.vsh", "Shader.fsh");
    EXPECT_FALSE(node->initWithTextureFile("no-such-water.png"));
    EXPECT_EQ(node->getModel(), nullptr);
    draw(node);
    EXPECT_EQ(gl.pixel(240, 160), Rgba(0, 0, 0, 255));
}

} // namespace
