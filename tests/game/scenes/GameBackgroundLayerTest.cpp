// The stage backdrop on the bundle the build made: the picture of each stage
// drawn full screen under a phone's 2D projection, the stage's looped music,
// a stage number outside 1 to 3, and the texture purge on leaving.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "audio/platform/CDAudioManager.h"
#include "audio/platform/CDLongAudioSource.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "game/scenes/GameBackgroundLayer.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/DrawSupport.h"
#include "tests/support/LiveObject.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using engine2d::audio::CDAudioManager;
using engine2d::audio::CDLongAudioSource;
using velorin_test::Rgba;

namespace {

constexpr int kWidth = 480;
constexpr int kHeight = 320;

class GameBackgroundLayerTest : public velorin_test::SceneTest {
protected:
    // The phone's high-density art at its size in points: two pixels of a
    // picture to a point of the surface.
    void SetUp() override
    {
        SceneTest::SetUp();
        director->setContentScaleFactor(2.0f);
    }

    void TearDown() override
    {
        director->setContentScaleFactor(1.0f);
        SceneTest::TearDown();
    }

    // The layer alone on a cleared black surface of 480 x 320 points.
    static void draw(CCNode* layer)
    {
        glViewport(0, 0, kWidth, kHeight);
        velorin_test::setOrthoProjection(kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        layer->visit();
    }

    static CDLongAudioSource* music() { return CDAudioManager::sharedManager()->backgroundMusic(); }

    static CCSprite* pictureOf(GameBackgroundLayerBase* layer)
    {
        return dynamic_cast<CCSprite*>(layer->getChildByTag(GameBackgroundLayerBase::kImageTag));
    }

    // What the build wrote for the phone's high-density screen.
    static ImageCodec::Picture bundlePicture(int stage)
    {
        char name[64];
        std::snprintf(name, sizeof(name), "/bj0%d_01-hd.png", stage);
        std::vector<unsigned char> bytes;
        ImageCodec::Picture picture;
        if (FileIO::readWholeFile(std::string(VELORIN_BUILT_BUNDLE) + name, "rb", bytes)) {
            ImageCodec::decode(bytes.data(), bytes.size(), picture);
        }
        return picture;
    }

    // The picture's pixel under the surface pixel (x, y), counted from the
    // bottom left, when the picture covers the whole surface.
    static Rgba pictureAt(const ImageCodec::Picture& picture, int x, int y)
    {
        const int px = (2 * x + 1) * picture.width / (2 * kWidth);
        const int py = (2 * (kHeight - 1 - y) + 1) * picture.height / (2 * kHeight);
        const unsigned char* p = &picture.rgba[(static_cast<size_t>(py) * picture.width + px) * 4];
        return Rgba(p[0], p[1], p[2], 255);
    }
};

TEST_F(GameBackgroundLayerTest, EachStageDrawsItsPictureOverTheWholeScreenAndLoopsItsMusic)
{
    struct Case {
        int stage;
        const char* music;
    };
    // Stages 2 and 3 do not play the files of their own numbers.
    for (const Case& c :
        { Case { 1, "music_1.mp3" }, Case { 2, "music_6.mp3" }, Case { 3, "music_3.mp3" } }) {
        SCOPED_TRACE(c.stage);
        velorin_test::ReportLog log;
        GameBackgroundLayer* layer = GameBackgroundLayer::create(c.stage);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getStage(), c.stage);
        CCSprite* picture = pictureOf(layer);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getZOrder(), -2);
        EXPECT_FLOAT_EQ(picture->getContentSize().width, kWidth);
        EXPECT_FLOAT_EQ(picture->getContentSize().height, kHeight);

        draw(layer);
        const ImageCodec::Picture expected = bundlePicture(c.stage);
        ASSERT_EQ(expected.width, 2 * kWidth);
        // Corners, middle and the sand along the bottom edge.
        for (const auto& [x, y] : { std::pair { 2, 2 }, std::pair { 477, 317 }, std::pair { 2, 317 },
                 std::pair { 477, 2 }, std::pair { 240, 160 }, std::pair { 120, 5 } }) {
            EXPECT_TRUE(velorin_test::near(gl.pixel(x, y), pictureAt(expected, x, y), 8))
                << "at " << x << "," << y << ": drew " << gl.pixel(x, y) << ", the picture has "
                << pictureAt(expected, x, y);
        }

        EXPECT_EQ(music()->audioSourceFilePath(), c.music);
        EXPECT_EQ(music()->numberOfLoops(), -1);
        EXPECT_TRUE(CDAudioManager::sharedManager()->isBackgroundMusicPlaying());
        EXPECT_TRUE(log.lines().empty()) << log.text();
        CCPoolManager::sharedPoolManager()->pop();
    }
}

TEST_F(GameBackgroundLayerTest, AStageOutsideOneToThreeShowsThePictureOfItsNumberAndNoMusicOfItsOwn)
{
    ASSERT_NE(GameBackgroundLayer::create(2), nullptr);
    ASSERT_EQ(music()->audioSourceFilePath(), "music_6.mp3");

    // A bundle with a small red picture for stage 4 and none for stage 5.
    setenv("VELORIN_BUNDLE", bundle.path().c_str(), 1);
    std::vector<unsigned char> red(8 * 8 * 4, 0);
    for (size_t i = 0; i < red.size(); i += 4) {
        red[i] = 220;
        red[i + 3] = 255;
    }
    ASSERT_TRUE(ImageCodec::encodePng(bundle.path() + "/bj04_01.png", 8, 8, red.data()));

    velorin_test::ReportLog log;
    GameBackgroundLayer* fourth = GameBackgroundLayer::create(4);
    ASSERT_NE(fourth, nullptr);
    ASSERT_NE(pictureOf(fourth), nullptr);
    draw(fourth);
    EXPECT_EQ(gl.pixel(1, 1), Rgba(220, 0, 0, 255));
    // Not stretched over the screen.
    EXPECT_EQ(gl.pixel(240, 160), Rgba(0, 0, 0, 255));
    EXPECT_TRUE(log.lines().empty()) << log.text();

    GameBackgroundLayer* fifth = GameBackgroundLayer::create(5);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->getStage(), 5);
    EXPECT_EQ(pictureOf(fifth), nullptr);
    EXPECT_EQ(fifth->getChildren() ? fifth->getChildren()->count() : 0u, 0u);
    draw(fifth);
    EXPECT_EQ(gl.pixel(1, 1), Rgba(0, 0, 0, 255));
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.lines()[0].find("bj05_01.png"), std::string::npos) << log.text();

    // The music of stage 2 plays on through both.
    EXPECT_EQ(music()->audioSourceFilePath(), "music_6.mp3");
    EXPECT_TRUE(CDAudioManager::sharedManager()->isBackgroundMusicPlaying());
    setenv("VELORIN_BUNDLE", VELORIN_BUILT_BUNDLE, 1);
    CCPoolManager::sharedPoolManager()->pop();
}

TEST_F(GameBackgroundLayerTest, LeavingPurgesUnusedTexturesWhileThePictureIsStillHeld)
{
    GameBackgroundLayer* layer = GameBackgroundLayer::create(1);
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(pictureOf(layer), nullptr);
    const GLuint pictureTexture = pictureOf(layer)->getTexture()->getName();
    // Another stage's picture that nothing uses any more.
    CCTexture2D* other = CCTextureCache::sharedTextureCache()->addImage("bj02_01.png");
    ASSERT_NE(other, nullptr);
    const GLuint otherTexture = other->getName();
    CCNode* root = new CCNode();
    root->addChild(layer, -1, 127);
    // Only the root holds the layer now, and only the cache the other picture.
    CCPoolManager::sharedPoolManager()->pop();

    layer->removeAndPurge(true);
    EXPECT_EQ(root->getChildByTag(127), nullptr);
    EXPECT_FALSE(glIsTexture(otherTexture));
    EXPECT_TRUE(glIsTexture(pictureTexture));
    // The next scene of the stage finds the picture without loading it again.
    EXPECT_EQ(CCTextureCache::sharedTextureCache()->addImage("bj01_01.png")->getName(), pictureTexture);
    root->release();
}

TEST_F(GameBackgroundLayerTest, TheHeldObjectLivesAsLongAsTheLayerHoldsIt)
{
    auto* layer = new GameBackgroundLayer();
    auto* first = new velorin_test::LiveObject();
    auto* second = new velorin_test::LiveObject();
    layer->setHeldObject(first);
    first->release();
    layer->setHeldObject(second);
    second->release();
    EXPECT_EQ(velorin_test::LiveObject::alive(), 1);
    EXPECT_EQ(layer->getHeldObject(), second);
    layer->release();
    EXPECT_EQ(velorin_test::LiveObject::alive(), 0);
}

} // namespace
