// The ad library's world (SdkFixture.h) with what its on-screen ads need: a
// bundle holding the "TessimoAdRes" pictures in plain colours (close red,
// replay blue, play green), an application delegate that puts every ad view
// it gets on the scene and records what it hears, and a finger on the GL
// view (points with the origin at the bottom left).
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine2d/platform/ImageCodec.h"
#include "tests/sdk/AdLibraryTest.h"
#include "tests/sdk/SdkFixture.h"

namespace velorin_test {

// Records what the application hears and puts each ad view on the scene,
// as an application does.
class OnScreenAdDelegate : public RecordingAdDelegate {
public:
    void didReceived(engine2d::CCNode* adView, const TMAdParameters& parameters) override
    {
        RecordingAdDelegate::didReceived(adView, parameters);
        if (scene && adView && !adView->getParent()) {
            scene->addChild(adView);
        }
    }

    engine2d::CCScene* scene = nullptr;
};

class AdScreenTest : public SdkTest {
protected:
    inline static const Rgba kClose { 230, 30, 30, 255 };
    inline static const Rgba kReplay { 30, 60, 230, 255 };
    inline static const Rgba kPlay { 30, 200, 60, 255 };

    void SetUp() override
    {
        SdkTest::SetUp();
        writePicture("close_button", 30, 30, kClose);
        writePicture("repeat_play", 60, 60, kReplay);
        writePicture("play", 60, 60, kPlay);
        application.scene = scene;
        TMBasicData::shareTMBasicData().setDelegate(&application);
    }

    void TearDown() override
    {
        // The GL view tracks touches for the whole process.
        for (int id = 0; id < engine2d::CCEGLViewProtocol::kMaxTouches; ++id) {
            float x = 0;
            float y = 0;
            engine2d::CCEGLView::sharedOpenGLView()->handleTouchesCancel(1, &id, &x, &y);
        }
        SdkTest::TearDown();
    }

    void writePicture(const std::string& name, int width, int height, const Rgba& colour)
    {
        std::vector<unsigned char> pixels;
        for (int i = 0; i < width * height; ++i) {
            pixels.insert(pixels.end(), { colour.r, colour.g, colour.b, colour.a });
        }
        const std::string path = bundle.write("TessimoAdRes.bundle/" + name + ".png", "");
        ASSERT_TRUE(engine2d::ImageCodec::encodePng(path, width, height, pixels.data()));
    }

    // Whole frames of the fixed clock for the time.
    void seconds(double time) { frames(static_cast<int>(std::lround(time * 60))); }

    static void tapAt(const engine2d::CCPoint& at)
    {
        int id = 0;
        float x = at.x;
        float y = kHeight - at.y;
        engine2d::CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        engine2d::CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }
    // A tap on the middle of the node.
    static void tap(engine2d::CCNode* node)
    {
        const engine2d::CCSize size = node->getContentSize();
        tapAt(node->convertToWorldSpace(engine2d::CCPoint(size.width / 2, size.height / 2)));
    }

    OnScreenAdDelegate application;
};

} // namespace velorin_test
