// A framework world for tests: a 480 x 320 headless surface as the
// director's view (visible rect and touch coordinates as on a phone), the
// fixed-step frame clock, a temporary bundle with a sheet image and the
// ".sprite" files a test writes, and afterwards every shared object of the
// framework and the engine let go of, so that the leak checker sees nothing.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/SpriteWriter.h"
#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCDirectorCaller.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/platform/ImageCodec.h"
#include "framework/QNControl.h"
#include "framework/QNGameController.h"
#include "framework/QNOption.h"
#include "framework/QNSceneWithSessionController.h"
#include "framework/pools/ActorPools.h"
#include "framework/pools/QNActorClasses.h"
#include "framework/sprites/QNSprite.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

namespace velorin_test {

// A sprite of one 10 x 10 image whose one frame has the given collision
// boxes, with one looping animation of one 100 ms entry.
inline assets::SpriteFile boxSprite(const std::vector<assets::SpriteRect>& boxes)
{
    assets::SpriteFile file;
    file.images.push_back({ 0, 0, 10, 10 });
    assets::SpriteFrame frame;
    frame.parts.push_back(assets::SpritePart {});
    if (!boxes.empty()) {
        frame.collision = assets::SpriteCollision { { -5, -5, 10, 10 }, boxes, {} };
    }
    file.frames.push_back(frame);
    file.animations.push_back({ true, { { 0, 100 } } });
    return file;
}

// One animation of frames shown for the given durations (one frame per entry).
inline assets::SpriteFile timedSprite(const std::vector<int>& durations, bool loop)
{
    assets::SpriteFile file;
    file.images.push_back({ 0, 0, 8, 8 });
    assets::SpriteAnimation animation { loop, {} };
    for (size_t i = 0; i < durations.size(); ++i) {
        assets::SpriteFrame frame;
        frame.parts.push_back(assets::SpritePart {});
        file.frames.push_back(frame);
        animation.entries.push_back({ static_cast<std::int16_t>(i), durations[i] });
    }
    file.animations.push_back(animation);
    return file;
}

class FrameworkTest : public EngineGLTest {
protected:
    FrameworkTest()
        : EngineGLTest(480, 320)
    {
    }
    // A world on a surface of another size in points (a tablet's screen).
    FrameworkTest(int width, int height)
        : EngineGLTest(width, height)
    {
    }

    void SetUp() override
    {
        EngineGLTest::SetUp();
        engine2d::FrameClock::setMode(engine2d::FrameClock::FixedStep);
        engine2d::CCEGLView::sharedOpenGLView()->setFrameSize(480, 320);
        director->setOpenGLView(engine2d::CCEGLView::sharedOpenGLView());
        std::vector<unsigned char> pixels(64 * 64 * 4, 255);
        ASSERT_TRUE(engine2d::ImageCodec::encodePng(bundle.path() + "/sheet.png", 64, 64, pixels.data()));
    }

    void TearDown() override
    {
        // The GL view tracks touches for the whole process: a finger a test
        // left down would swallow the next test's touch of that identity.
        for (int id = 0; id < engine2d::CCEGLViewProtocol::kMaxTouches; ++id) {
            float x = 0;
            float y = 0;
            engine2d::CCEGLView::sharedOpenGLView()->handleTouchesCancel(1, &id, &x, &y);
        }
        if (QNGameController* game = installedGame()) {
            game->setScene(nullptr);
            QNGameController::setSharedGame(nullptr);
        }
        clearActorPools();
        clearActorClasses();
        QNControl::purgeSharedSwipe();
        QNOption::purgeSharedOption();
        QNSprite::purgeCachedData();
        director->end();
        director->mainLoop();
        engine2d::CCDirectorCaller::destroy();
        engine2d::FrameClock::setMode(engine2d::FrameClock::RealTime);
        engine2d::CCPoolManager::purgePoolManager();
        EngineGLTest::TearDown();
    }

    void writeSprite(const std::string& name, const assets::SpriteFile& file)
    {
        std::vector<std::uint8_t> bytes = assets::encodeSprite(file);
        bundle.write(name + ".sprite", std::string(bytes.begin(), bytes.end()));
    }

    // One frame of the scheduler on the fixed clock, as the director runs it.
    void tick()
    {
        engine2d::FrameClock::advance();
        director->getScheduler()->update(static_cast<float>(engine2d::FrameClock::kRefreshPeriod));
    }

    // Installs a plain game controller holding the scene.
    void installGame(QNScene* scene)
    {
        auto* game = new QNGameController();
        QNGameController::setSharedGame(game);
        game->setScene(scene);
        m_gameInstalled = true;
    }

    // The latest assertion report named this checking function.
    bool lastReportIs(const std::string& function) const
    {
        return asserts.lastMessage().find(" function:" + function + " line:") != std::string::npos;
    }

    QNGameController* installedGame() { return m_gameInstalled ? QNGameController::sharedGame() : nullptr; }

    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    TempHome home;
    TempBundle bundle;
    AssertCounter asserts;

private:
    bool m_gameInstalled = false;
};

} // namespace velorin_test
