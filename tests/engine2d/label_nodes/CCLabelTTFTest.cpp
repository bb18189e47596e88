/*
 * Checks CCLabelTTF: its defaults after plain init, font size and dimensions held in pixels under
 * a 2x content scale, and a new texture rendered for every setString, even when the text is the
 * same. A null text gives no label and exactly one assertion report.
 */
#include "engine2d/label_nodes/CCLabelTTF.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/textures/CCTexture2D.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"

using namespace engine2d;

namespace {

class LabelTTFTest : public velorin_test::EngineGLTest {
protected:
    // The 2x scale used by one test is reset here so it cannot leak into the next, and purging the
    // pool frees the autoreleased labels.
    void TearDown() override
    {
        CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
        CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    velorin_test::AssertCounter asserts;
};

TEST_F(LabelTTFTest, AnEmptyLabelUsesHelveticaAtTwelve)
{
    auto* label = new CCLabelTTF();
    ASSERT_TRUE(label->init());
    EXPECT_EQ(label->getFontName(), "Helvetica");
    EXPECT_FLOAT_EQ(label->getFontSize(), 12);
    EXPECT_TRUE(label->getDimensions().equals(CCSizeZero));
    EXPECT_EQ(label->getAlignment(), kCCTextAlignmentCenter);
    EXPECT_STREQ(label->getString(), "");
    label->release();
}

TEST_F(LabelTTFTest, SizesAreKeptInPixels)
{
    CCDirector::sharedDirector()->setContentScaleFactor(2.0f);
    // At a scale of 2, a size of 20 is kept as 40, and a box of 100 x 40 is kept as 200 x 80.
    CCLabelTTF* label = CCLabelTTF::labelWithString("Hi", CCSize(100, 40), kCCTextAlignmentLeft, "Arial", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(label->getFontSize(), 40);
    EXPECT_TRUE(label->getDimensions().equals(CCSize(200, 80)));
    // The texture is the box in pixels; the sprite shows it in points.
    EXPECT_TRUE(label->getContentSize().equals(CCSize(100, 40)));
}

TEST_F(LabelTTFTest, EveryTextRendersANewTexture)
{
    CCLabelTTF* label = CCLabelTTF::labelWithString("Score", "Arial", 16);
    ASSERT_NE(label, nullptr);
    CCTexture2D* first = label->getTexture();
    ASSERT_NE(first, nullptr);
    EXPECT_GT(first->getContentSize().width, 10);
    // The extra retain keeps the first texture alive after the label lets it go, so its count can
    // be read.
    first->retain();
    label->setString("Score");
    EXPECT_NE(label->getTexture(), first);
    EXPECT_EQ(first->retainCount(), 1u); // the label let it go
    first->release();

    // A wider text gets a wider texture.
    const float narrow = label->getContentSize().width;
    label->setString("Score 12345");
    EXPECT_GT(label->getContentSize().width, narrow);
    EXPECT_STREQ(label->getString(), "Score 12345");
    // This is the test's only assertion report, hence the count of 1.
    EXPECT_EQ(CCLabelTTF::labelWithString(nullptr, "Arial", 16), nullptr);
    EXPECT_EQ(asserts.count(), 1);
}

} // namespace
