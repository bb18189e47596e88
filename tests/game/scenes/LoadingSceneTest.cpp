// The loading scene: entries by type, as many a frame as the frame's share
// of loading time allows (at least one), the panel's count after each
// frame, the hand-over 0.2 s after the last entry, and entries that do not
// load.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "assets/writers/PlistWriter.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/platform/FrameClock.h"
#include "engine2d/textures/CCTexture2D.h"
#include "engine2d/textures/CCTextureCache.h"
#include "game/fish/FishGroup.h"
#include "game/scenes/LoadingDelegate.h"
#include "game/scenes/LoadingScene.h"
#include "tests/game/ui/LoadingPanelFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;

namespace {

// An entry type that loads nothing.
constexpr int kNothing = 99;

// Counts the scene's hand-overs and keeps the fixed clock's time at the latest one, so a test can
// check both that the hand-over comes once and how long after the last entry it came.
class ListCountingDelegate : public LoadingDelegate {
public:
    void enterNextScene() override
    {
        ++calls;
        // The time goes into calledAt, which the first test compares with the time of the frame
        // that loaded the last entry.
        FrameClock::now(calledAt);
    }
    int calls = 0;
    double calledAt = 0;
};

// Each entry takes the given number of refreshes of the fixed clock.
class TimedLoadingScene : public LoadingScene {
public:
    // Refreshes to spend on each entry, indexed by the entry's position; an entry past the end of
    // the vector costs nothing.
    std::vector<int> costs;

protected:
    void loadOneResource() override
    {
        // Read before the base call, getLoaded() is taken as the position of the entry about to
        // load, so the clock moves by that entry's cost as it loads.
        const size_t index = static_cast<size_t>(getLoaded());
        for (int i = 0; index < costs.size() && i < costs[index]; ++i) {
            FrameClock::advance();
        }
        LoadingScene::loadOneResource();
    }
};

class LoadingSceneTest : public velorin_test::LoadingPanelTest {
protected:
    void TearDown() override
    {
        // The track-file test stores tracks in the shared fish group; purging it keeps them from
        // reaching the next test.
        FishGroup::purgeSharedFishGroup();
        LoadingPanelTest::TearDown();
    }

    // The scene over entries of no type, each taking its cost; shown by the
    // director from the next frame on.
    TimedLoadingScene* timedScene(const std::vector<int>& costs)
    {
        auto* scene = new TimedLoadingScene();
        scene->costs = costs;
        // Every entry is of type kNothing, so the costs alone decide how many entries fit in a
        // frame.
        const std::vector<ResourceEntry> entries(costs.size(), ResourceEntry { kNothing, "nothing", 0, 0 });
        // On a failed init the scene is released at once and the caller gets nullptr; only a scene
        // that initialised is autoreleased and given to the director.
        if (!scene->initWithResources(entries, &delegate)) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        director->replaceScene(scene);
        return scene;
    }

    LoadingScene* shownScene(const std::vector<ResourceEntry>& entries)
    {
        // create gives nullptr when the scene cannot be made (the last test passes no delegate),
        // and then nothing is handed to the director.
        LoadingScene* scene = LoadingScene::create(entries, &delegate);
        if (scene) {
            director->replaceScene(scene);
        }
        return scene;
    }

    void frame()
    {
        FrameClock::advance();
        director->mainLoop();
    }

    // Frames until the hand-over, at most the limit.
    void untilHandedOver(int limit)
    {
        // Stops at the first frame after which a hand-over has been counted, or after limit frames
        // if none comes.
        for (int i = 0; i < limit && delegate.calls == 0; ++i) {
            frame();
        }
    }

    // One delegate serves every scene a test opens, so a test that opens several resets calls
    // between them.
    ListCountingDelegate delegate;
};

TEST_F(LoadingSceneTest, EachFrameLoadsWhatFitsItsShareAndThePanelCountsThem)
{
    // Two refreshes an entry: the second one of a frame passes 0.05 s.
    TimedLoadingScene* scene = timedScene(std::vector<int>(32, 2));
    ASSERT_NE(scene, nullptr);
    LoadingLayer* panel = scene->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTotal(), 32);
    EXPECT_EQ(barWidth(panel), 0);

    std::vector<int> shown;
    double fullAt = 0;
    for (int i = 0; i < 40 && scene->getLoaded() < 32; ++i) {
        // The frame's time: the hand-over counts from the frame that
        // loaded the last entry.
        FrameClock::advance();
        FrameClock::now(fullAt);
        director->mainLoop();
        shown.push_back(panel->getLoaded());
        // The bar grows in proportion to the panel's count: at 16 of 32 it is half of kBarWidth.
        EXPECT_FLOAT_EQ(barWidth(panel), kBarWidth * static_cast<float>(panel->getLoaded()) / 32) << i;
    }
    // The scene comes in, its step starts, then two entries a frame.
    std::vector<int> expected = { 0, 0 };
    // Sixteen frames of two entries follow the two empty frames, so shown should read 0, 0, 2, 4,
    // ... 32 over 18 frames.
    for (int loaded = 2; loaded <= 32; loaded += 2) {
        expected.push_back(loaded);
    }
    EXPECT_EQ(shown, expected);

    EXPECT_EQ(delegate.calls, 0);
    untilHandedOver(30);
    ASSERT_EQ(delegate.calls, 1);
    // The hand-over comes no sooner than kHandOverDelay after fullAt, less a little for rounding,
    // and at most three refreshes later.
    EXPECT_GE(delegate.calledAt - fullAt, LoadingScene::kHandOverDelay - 1e-6);
    EXPECT_LE(delegate.calledAt - fullAt, LoadingScene::kHandOverDelay + 3 * FrameClock::kRefreshPeriod);
    // Once only.
    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(delegate.calls, 1);
}

TEST_F(LoadingSceneTest, ASlowEntryIsLoadedAloneInItsFrame)
{
    // 0.067 s, then 0.2 s, then two quick ones.
    TimedLoadingScene* scene = timedScene({ 4, 12, 1, 1 });
    ASSERT_NE(scene, nullptr);
    std::vector<int> loaded;
    for (int i = 0; i < 6; ++i) {
        frame();
        loaded.push_back(scene->getLoaded());
    }
    // Frame 1 shows the scene and frame 2 starts its step; in frame 3 entry 0 (four refreshes) is
    // over the share and loads alone, frame 4 does the same for entry 1 (twelve), and frame 5
    // takes both quick entries, so the count reads 0, 0, 1, 2, 4, 4.
    EXPECT_EQ(loaded, (std::vector<int> { 0, 0, 1, 2, 4, 4 }));
}

TEST_F(LoadingSceneTest, ATextureWithItsOwnFormatLeavesTheDefaultAsItWas)
{
    writePicture("plain.png", 8, 8, velorin_test::Rgba(10, 20, 30, 128));
    writePicture("formatted.png", 8, 8, velorin_test::Rgba(10, 20, 30, 128));
    // The default is saved here and set back at the end so the RGBA4444 chosen for this test does
    // not reach others.
    const TexturePixelFormat previous = CCTexture2D::defaultAlphaPixelFormat();
    CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat::RGBA4444);
    // The third field of an entry holds its pixel format: 0 keeps the default, a format number
    // overrides it for that texture alone.
    ASSERT_NE(shownScene({ { ResourceEntry::kTexture, "plain.png", 0, 0 },
                  { ResourceEntry::kTexture, "formatted.png", static_cast<int>(TexturePixelFormat::RGBA8888),
                      0 } }),
        nullptr);
    untilHandedOver(30);
    EXPECT_EQ(delegate.calls, 1);
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    EXPECT_EQ(cache->addImage("plain.png")->getPixelFormat(), TexturePixelFormat::RGBA4444);
    // formatted.png can read RGBA8888 only if addImage returns the texture the scene loaded, since
    // the default is still RGBA4444 at this point.
    EXPECT_EQ(cache->addImage("formatted.png")->getPixelFormat(), TexturePixelFormat::RGBA8888);
    EXPECT_EQ(CCTexture2D::defaultAlphaPixelFormat(), TexturePixelFormat::RGBA4444);
    CCTexture2D::setDefaultAlphaPixelFormat(previous);
}

TEST_F(LoadingSceneTest, ATrackFileIsStoredUnderTheNumberAfterItsMark)
{
    bundle.write("Track2_25.plist",
        assets::plistXml(assets::PlistDictionary { { "Path1",
            assets::PlistDictionary { { "speed", "30" }, { "Radius", assets::PlistArray { "{1,2}" } } } } }));
    ASSERT_NE(shownScene({ { ResourceEntry::kTrackFile, "Track2_25.plist", 0, 0 } }), nullptr);
    untilHandedOver(30);
    EXPECT_EQ(delegate.calls, 1);
    CCDictionary* tracks = FishGroup::sharedFishGroup()->getTrackDict();
    // From "Track2_25.plist" the key is "Track" plus the number after the underscore, so Track25
    // is stored and Track2 is not.
    EXPECT_NE(tracks->objectForKey("Track25"), nullptr);
    EXPECT_EQ(tracks->objectForKey("Track2"), nullptr);
}

TEST_F(LoadingSceneTest, AnEntryThatDoesNotLoadIsSkippedWithOneLine)
{
    struct Case {
        int type;
        const char* name;
    } cases[] = {
        { ResourceEntry::kTexture, "absent.png" },
        { ResourceEntry::kSpriteFrames, "absent.plist" },
        { ResourceEntry::kSoundEffect, "absent.wav" },
        { ResourceEntry::kBackgroundMusic, "absent.mp3" },
        { ResourceEntry::kTrackFile, "Track1_99.plist" },
        { ResourceEntry::kSceneSettings, "sceneSetting9.plist" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The shared delegate still counts the previous case's hand-over, so its count is reset
        // for each case.
        delegate.calls = 0;
        velorin_test::ReportLog log;
        LoadingScene* scene = shownScene({ { c.type, c.name, 0, 0 } });
        ASSERT_NE(scene, nullptr);
        untilHandedOver(30);
        // A file that does not load still counts as loaded, so the scene reaches its total and
        // hands over.
        EXPECT_EQ(scene->getLoaded(), 1);
        EXPECT_EQ(delegate.calls, 1);
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_NE(log.text().find(c.name), std::string::npos) << log.text();
    }
}

TEST_F(LoadingSceneTest, AnEmptyListHandsOverAfterTheFirstFrame)
{
    LoadingScene* scene = shownScene({});
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getPanel()->getTotal(), 0);
    untilHandedOver(30);
    EXPECT_EQ(delegate.calls, 1);
    // Nothing to load shows a full bar.
    EXPECT_FLOAT_EQ(barWidth(scene->getPanel()), kBarWidth);
}

TEST_F(LoadingSceneTest, WithoutAPanelLoadingGoesOnAndWithoutADelegateThereIsNoScene)
{
    // A layout file that is not a layout leaves the scene without a panel; that costs one log
    // line, but loading and the hand-over go on.
    bundle.write("GUI_Loading.ccb", "not a layout");
    velorin_test::ReportLog log;
    LoadingScene* scene = shownScene({ { kNothing, "nothing", 0, 0 } });
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getPanel(), nullptr);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    untilHandedOver(30);
    EXPECT_EQ(delegate.calls, 1);

    // create refuses a null delegate and returns nullptr, even for an empty list.
    EXPECT_EQ(LoadingScene::create({}, nullptr), nullptr);
}

} // namespace
