// A world for the screen widgets: the framework world (480 x 320 points,
// fixed-step clock, a temporary bundle) with a running scene shown by a game
// controller, the main player in a fresh home, pictures of plain colours
// written by the test, and drawing of a node on a cleared black surface for
// read-back.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <GLES2/gl2.h>

#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/textures/CCTextureCache.h"
#include "framework/QNScene.h"
#include "game/effects/CameraAnimation.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/ui/MusicManagerLayerBred.h"
#include "tests/framework/FrameworkFixture.h"
#include "tests/support/DrawSupport.h"

namespace velorin_test {

// Points, sizes and rectangles as values a check can compare and print.
inline std::pair<float, float> xy(const engine2d::CCPoint& p) { return { p.x, p.y }; }
inline std::pair<float, float> wh(const engine2d::CCSize& s) { return { s.width, s.height }; }
inline std::array<float, 4> box(const engine2d::CCRect& r)
{
    return { r.origin.x, r.origin.y, r.size.width, r.size.height };
}

class ScreenTest : public FrameworkTest {
protected:
    using FrameworkTest::FrameworkTest;

    static constexpr int kWidth = 480;
    static constexpr int kHeight = 320;

    void SetUp() override
    {
        FrameworkTest::SetUp();
        scene = new QNScene();
        ASSERT_TRUE(scene->init("screen"));
        installGame(scene);
        scene->release();
        QNGameController::sharedGame()->run();
        director->mainLoop();
    }

    void TearDown() override
    {
        MusicManagerLayerBred::purgeShared();
        CameraAnimation::purgeSharedCameraAnimation();
        PlayerEntity_Wrapper::purgeSharedPlayerEntity();
        PlayerActorBase::purgeSharedPlayers();
        CorrinDBManager::purgeSharedManager();
        engine2d::UserDefaults::resetStandardUserDefaults();
        FrameworkTest::TearDown();
        engine2d::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        engine2d::CCTextureCache::purgeSharedTextureCache();
    }

    engine2d::CCLayer* screen() const { return scene->getMainLayer(); }
    engine2d::CCScene* root() const { return scene->getCCScene(); }

    // A PNG in the bundle; colour(x, y) with y from the top row down.
    void writePicture(
        const std::string& name, int width, int height, const std::function<Rgba(int, int)>& colour)
    {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const Rgba c = colour(x, y);
                pixels.insert(pixels.end(), { c.r, c.g, c.b, c.a });
            }
        }
        ASSERT_TRUE(
            engine2d::ImageCodec::encodePng(bundle.path() + "/" + name, width, height, pixels.data()));
    }

    void writePicture(const std::string& name, int width, int height, const Rgba& colour)
    {
        writePicture(name, width, height, [&](int, int) { return colour; });
    }

    // A sprite sheet "<sheet>.plist" over "<sheet>.png": frame i is the
    // i-th width x height cell from the left of a picture of one row.
    void writeFrameSheet(const std::string& sheet, const std::vector<std::string>& frames, int width,
        int height, const std::function<Rgba(int frame)>& colour)
    {
        writePicture(sheet + ".png", width * static_cast<int>(frames.size()), height,
            [&](int x, int) { return colour(x / width); });
        std::string body;
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::string rect = "{{" + std::to_string(i * static_cast<size_t>(width)) + ",0},{"
                + std::to_string(width) + "," + std::to_string(height) + "}}";
            const std::string size = "{" + std::to_string(width) + "," + std::to_string(height) + "}";
            body += "<key>" + frames[i] + "</key><dict><key>frame</key><string>" + rect
                + "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>"
                + size + "</string></dict>";
        }
        bundle.write(sheet + ".plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
                + body
                + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></"
                  "plist>\n");
    }

    void frames(int count)
    {
        for (int i = 0; i < count; ++i) {
            tick();
        }
    }

    // Whole frames of the fixed clock for the time.
    void seconds(double time) { frames(static_cast<int>(std::lround(time * 60))); }

    // The node alone on a cleared black surface.
    static void draw(engine2d::CCNode* node)
    {
        glViewport(0, 0, kWidth, kHeight);
        setOrthoProjection(kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        node->visit();
    }

    QNScene* scene = nullptr;
};

} // namespace velorin_test
