/*
 * Builds CCLabelAtlas labels from the fixture's 64 x 64 page, read as a map of 6 x 10 cells that
 * starts at '0', and checks the results. The checks cover the quad each character gets (texture
 * coordinates from its cell, vertices from its place in the text) and how the texture atlas's
 * capacity follows the text. They also cover how cells are measured on a double-scale display and
 * that a missing image or text gives no label. A last case draws labels that sit next to each
 * other twice, once through a program per label and once through the shared one, and compares the
 * two frames.
 */
#include "engine2d/label_nodes/CCLabelAtlas.h"

#include "engine2d/CCDirector.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/textures/CCTextureAtlas.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/FontFixture.h"

#include <string>
#include <vector>

using namespace engine2d;

namespace {

// The fixture's 64 x 64 page serves as a character map of 6 x 10 cells: ten
// cells a row.
class LabelAtlasTest : public velorin_test::FontFixture {
protected:
    // Cells are 6 wide and 10 high, and the map starts at '0', so a digit d takes cell d; for
    // example '9' is cell 9, at u from 54/64 to 60/64.
    static CCLabelAtlas* digits(const char* text)
    {
        return CCLabelAtlas::labelWithString(text, "test.png", 6, 10, '0');
    }
};

TEST_F(LabelAtlasTest, EachCharacterShowsItsCell)
{
    CCLabelAtlas* label = digits("907");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(18, 10)));
    EXPECT_EQ(label->getQuadsToDraw(), 3u);

    const ccQuad* quads = label->getTextureAtlas()->getQuads();
    // The cells for "907" are '9' - '0' = 9, then 0, then 7.
    const float cells[] = { 9, 0, 7 };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(quads[i].tl.texCoords.u, cells[i] * 6 / 64);
        EXPECT_FLOAT_EQ(quads[i].br.texCoords.u, (cells[i] + 1) * 6 / 64);
        EXPECT_FLOAT_EQ(quads[i].tl.texCoords.v, 0);
        EXPECT_FLOAT_EQ(quads[i].br.texCoords.v, 10.0f / 64);
        // Each character is one cell wide and sits right after the one before, so quad i runs from
        // x = 6i to 6i + 6; this is why the content size is 18 by 10.
        EXPECT_FLOAT_EQ(quads[i].bl.vertices.x, 6.0f * i);
        EXPECT_FLOAT_EQ(quads[i].tr.vertices.x, 6.0f * i + 6);
        EXPECT_FLOAT_EQ(quads[i].tr.vertices.y, 10);
        EXPECT_EQ(quads[i].tl.colors, (ccColor4B { 255, 255, 255, 255 }));
    }

    // Below the first character the index wraps to near 255: row 25, beyond
    // the image.
    label->setString("/");
    // '/' is one below '0', so the index wraps to 255; with ten cells a row that is row 25 (cell
    // 5), so v = 250/64, past the page's bottom.
    EXPECT_FLOAT_EQ(label->getTextureAtlas()->getQuads()[0].tl.texCoords.v, 25 * 10.0f / 64);
}

TEST_F(LabelAtlasTest, TheAtlasGrowsToTheLongestTextOnly)
{
    CCLabelAtlas* label = digits("12");
    CCTextureAtlas* atlas = label->getTextureAtlas();
    // The first text sets the capacity at 2; "12345" raises it to 5; "1" leaves it at 5 and only
    // lowers the number of quads drawn.
    EXPECT_EQ(atlas->getCapacity(), 2u);
    label->setString("12345");
    EXPECT_EQ(atlas->getCapacity(), 5u);
    label->setString("1");
    EXPECT_EQ(atlas->getCapacity(), 5u);
    EXPECT_EQ(label->getQuadsToDraw(), 1u);
    EXPECT_STREQ(label->getString(), "1");

    label->setString("");
    EXPECT_EQ(label->getQuadsToDraw(), 0u);
    // An empty text has no width, but its height stays at one cell, 10.
    EXPECT_TRUE(label->getContentSize().equals(CCSize(0, 10)));
}

TEST_F(LabelAtlasTest, CellsAreTakenInPixelsOnADoubleScaleDisplay)
{
    // On a 2x display a 6 x 10 cell is 12 x 20 pixels. So '1' reads u from 12/128 to 24/128, while
    // its vertices stay 6 points wide. The scale is reset right after creation so it reaches no
    // other label.
    writePage("big.png", 128);
    CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    CCLabelAtlas* label = CCLabelAtlas::labelWithString("1", "big.png", 6, 10, '0');
    CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
    ASSERT_NE(label, nullptr);
    const ccQuad& quad = label->getTextureAtlas()->getQuads()[0];
    EXPECT_FLOAT_EQ(quad.tl.texCoords.u, 12.0f / 128);
    EXPECT_FLOAT_EQ(quad.tr.texCoords.u, 24.0f / 128);
    EXPECT_FLOAT_EQ(quad.tr.vertices.x, 6);
    EXPECT_TRUE(label->getContentSize().equals(CCSize(6, 10)));
}

TEST_F(LabelAtlasTest, AMissingImageOrTextGivesNoLabel)
{
    // Neither a missing map nor null text gives a label, and initWithString is what reports it.
    EXPECT_EQ(CCLabelAtlas::labelWithString("1", "missing.png", 6, 10, '0'), nullptr);
    EXPECT_EQ(CCLabelAtlas::labelWithString(nullptr, "test.png", 6, 10, '0'), nullptr);
    EXPECT_TRUE(asserts.lastReportFrom("initWithString"));
}

TEST_F(LabelAtlasTest, LabelsInARowAreOneDrawWithThePixelsOfTheirOwnTint)
{
    // Three overlapping labels tinted and faded differently, and between
    // them a faded-out label of another map, which draws nothing.
    writePage("other.png");
    velorin_test::setOrthoProjection(64, 64);
    CCNode* root = CCNode::create();
    struct Shown {
        const char* text;
        const char* map;
        ccColor3B colour;
        GLubyte opacity;
        float x, y;
    };
    const Shown shown[] = {
        { "12", "test.png", { 255, 40, 0 }, 255, 4, 4 },
        { "345", "test.png", { 30, 200, 90 }, 160, 10, 8 },
        { "9", "other.png", { 255, 255, 255 }, 0, 20, 20 },
        { "6", "test.png", { 255, 255, 255 }, 77, 14, 10 },
    };
    std::vector<CCLabelAtlas*> labels;
    for (const Shown& s : shown) {
        CCLabelAtlas* label = CCLabelAtlas::labelWithString(s.text, s.map, 6, 10, '0');
        ASSERT_NE(label, nullptr);
        label->setColor(s.colour);
        label->setOpacity(s.opacity);
        label->setPosition(CCPoint(s.x, s.y));
        root->addChild(label);
        labels.push_back(label);
    }
    // Clears to black, visits the tree and returns how many draws that one visit made.
    const auto draw = [&] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        const unsigned before = g_drawCount;
        root->visit();
        return g_drawCount - before;
    };

    // Each through a program of its own kind, which draws it alone.
    auto* own = new CCGLProgram();
    CCShaderCache::sharedShaderCache()->loadDefaultShader(own, kCCShaderType_PositionTexture_uColor);
    // The first label's program is kept so all four can be put back on it after the per-label
    // pass.
    CCGLProgram* shared = labels[0]->getShaderProgram();
    for (CCLabelAtlas* label : labels) {
        label->setShaderProgram(own);
    }
    // With a program of their own, each of the four labels is drawn by itself.
    EXPECT_EQ(draw(), 4u);
    const std::vector<unsigned char> alone = gl.readPixels();
    for (CCLabelAtlas* label : labels) {
        label->setShaderProgram(shared);
    }
    // On the shared program the labels are one draw, and the pixels must match the per-label frame
    // exactly.
    EXPECT_EQ(draw(), 1u);
    EXPECT_EQ(gl.readPixels(), alone);
    // (5, 5) falls inside the first label, placed at (4, 4), and shows its tint at full opacity.
    EXPECT_EQ(gl.pixel(5, 5), velorin_test::Rgba(255, 40, 0, 255));
    own->release();
}

} // namespace
