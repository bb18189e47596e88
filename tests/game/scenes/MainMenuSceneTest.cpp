// The main menu on a bundle the test writes: the splash of the first menu
// of a process and the session its fade starts, the start menu's touches
// under a panel, touches dropping into the water, and the demo fish of the
// track library (waves, rounds, curves, and libraries that are missing,
// damaged or name fish the menu cannot show).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteBatchNode.h"
#include "framework/sprites/QNSprite.h"
#include "game/effects/RippleModel.h"
#include "game/effects/SceneNode.h"
#include "game/fish/MoveData.h"
#include "game/ports/ShellPort.h"
#include "game/scenes/MainMenuFish.h"
#include "game/scenes/MainMenuScene.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/ReportLog.h"

using namespace engine2d;
using velorin_test::Rgba;
using velorin_test::xy;

namespace {

// Counts the main-menu sessions the menu asks the shell to start.
class SessionShell : public ShellPort {
public:
    void startMainMenuSession() override { ++sessions; }
    int sessions = 0;
};

// A layer standing in for the start menu's own menu, counting the switches
// of its touch handling.
class CountingMenu : public CCLayer {
public:
    // Every call is counted, even one that repeats the current state, so the panel test can see
    // whether the menu switches touches only on a change.
    void setTouchEnabled(bool enabled) override
    {
        ++switches;
        CCLayer::setTouchEnabled(enabled);
    }
    int switches = 0;
};

// A track of the library: a fish of the demo table on a Bezier curve.
std::string track(int actorName, double seconds, int type = 4)
{
    return "<dict><key>actorName</key><string>" + std::to_string(actorName)
        + "</string><key>actorType</key><string>0</string><key>type</key><string>" + std::to_string(type)
        + "</string><key>initPos</key><string>{0,0}</string><key>moveData</key><dict><key>type</key><string>"
        + std::to_string(type)
        + "</string><key>action</key><string>0</string>"
          "<key>startPosition</key><string>{-50,100}</string><key>endPosition</key><string>{530,100}</string>"
          "<key>controlPoint</key><string>{100,100}</string><key>controlPoint2</key><string>{200,100}</string>"
          "<key>controlPoint3</key><string>{300,100}</string><key>controlPoint4</key><string>{400,100}</string>"
          "<key>time</key><string>"
        + std::to_string(seconds) + "</string></dict></dict>";
}

// One wave of the tracks, started by the one screen after a delay.
std::string library(const std::vector<std::string>& tracks, bool single, int loops, double waveDelay,
    double startDelay, double betweenScreens = 1000)
{
    // All tracks go into one wave, whose isSingle, loopCount and delay come from the arguments;
    // one screen holds one unit that starts wave 0 after startDelay. The default 1000 s between
    // screens is far longer than any test runs.
    std::string ships;
    for (const std::string& t : tracks) {
        ships += t;
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>shipTrack</key><array><dict><key>shipArray</key><array>"
        + ships + "</array><key>isSingle</key><string>" + (single ? "1" : "0") + "</string><key>loopCount</key><string>"
        + std::to_string(loops) + "</string><key>delay</key><string>" + std::to_string(waveDelay)
        + "</string></dict></array><key>screenData</key><array><dict><key>unitArray</key><array><dict>"
          "<key>delay</key><string>"
        + std::to_string(startDelay) + "</string><key>fishWaveIdx</key><string>0</string></dict></array></dict></array>"
          "<key>delayBetweenScreen</key><string>" + std::to_string(betweenScreens) + "</string></dict></plist>\n";
}

class MainMenuSceneTest : public velorin_test::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The splash belongs to the process, so its state is reset here and again in TearDown to
        // let each test open a first menu.
        MainMenuSceneBase::resetProcessState();
        ShellPort::install(&shell);
        writePicture("FishActor-Small.png", 64, 64, Rgba(200, 120, 40, 255));
        for (const char* name : { "smallfishactor", "croaker", "angelfish", "puffer", "amphiprion", "bream" }) {
            writeSprite(name, velorin_test::boxSprite({}));
        }
        writePicture("Default-Landscape.png", kWidth, kHeight, Rgba(20, 40, 200, 255));
        writePicture("ui_background_normal.png", kWidth, kHeight, [](int x, int y) {
            return Rgba(x % 256, y % 256, (x / 40 + y / 40) % 2 ? 200 : 50, 255);
        });
        // By default the library holds one 100-second track in a wave with a 1 s delay, so a test
        // that writes none still has a valid library.
        writeLibrary(library({ track(0, 100) }, false, 1, 1, 0));
    }

    void TearDown() override
    {
        // Each menu opened is unbound from control and released here, before the shell port is
        // removed.
        for (MainMenuScene* menu : menus) {
            menu->unbindControl();
            menu->release();
        }
        ShellPort::install(nullptr);
        MainMenuSceneBase::resetProcessState();
        ScreenTest::TearDown();
    }

    void writeLibrary(const std::string& text) { bundle.write(MainMenuSceneBase::kDemoLibrary, text); }

    // A main menu shown by the director, as the game controller shows it.
    MainMenuScene* openMenu()
    {
        // The test owns the menu through new and releases it in TearDown; one mainLoop after
        // replaceScene lets the director put the scene on screen before the test looks at it.
        auto* menu = new MainMenuScene();
        EXPECT_TRUE(menu->init(""));
        director->replaceScene(menu->getCCScene());
        director->mainLoop();
        menus.push_back(menu);
        return menu;
    }

    // Frames of the scheduler until the time has passed.
    void during(double time) { seconds(time); }

    // Finds the splash as the first child of the main layer at kSplashZ; nullptr when there is
    // none or the layer has no children.
    static CCNode* splashOf(MainMenuScene* menu)
    {
        CCArray* children = menu->getMainLayer()->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* node = static_cast<CCNode*>(children->objectAtIndex(i));
            if (node->getZOrder() == MainMenuSceneBase::kSplashZ) {
                return node;
            }
        }
        return nullptr;
    }

    SessionShell shell;
    std::vector<MainMenuScene*> menus;
};

TEST_F(MainMenuSceneTest, OnlyTheFirstMenuOfAProcessFadesTheSplashAndStartsTheSession)
{
    MainMenuScene* first = openMenu();
    EXPECT_TRUE(MainMenuSceneBase::splashShown());
    EXPECT_NE(first->getMainLayer()->getChildByTag(MainMenuSceneBase::kSplashCoverTag), nullptr);
    auto* splash = dynamic_cast<CCSprite*>(splashOf(first));
    ASSERT_NE(splash, nullptr);
    // The fade ends between 0.5 s and 1.1 s after the menu opens; the session starts then, and the
    // cover goes with it.
    during(0.5);
    EXPECT_EQ(shell.sessions, 0) << "the session starts only when the fade ends";
    during(0.6);
    EXPECT_EQ(shell.sessions, 1);
    EXPECT_EQ(first->getMainLayer()->getChildByTag(MainMenuSceneBase::kSplashCoverTag), nullptr);
    EXPECT_EQ(splash->getOpacity(), 0);

    // The process has shown its splash already, so a second menu gets neither splash nor cover and
    // starts no session, even after three more seconds.
    MainMenuScene* second = openMenu();
    EXPECT_EQ(second->getMainLayer()->getChildByTag(MainMenuSceneBase::kSplashCoverTag), nullptr);
    EXPECT_EQ(splashOf(second), nullptr);
    during(3);
    EXPECT_EQ(shell.sessions, 1);
}

TEST_F(MainMenuSceneTest, TouchesAndDragsDropIntoTheWater)
{
    MainMenuScene* menu = openMenu();
    SceneNode* water = menu->getWater();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(menu->getCCScene()->getChildByTag(MainMenuSceneBase::kWaterTag), water);
    RippleModel* model = water->getModel();
    ASSERT_NE(model, nullptr);
    // Points of the phone's 480 x 320 window in cells of 4 points.
    menu->onTouchBegan(CCPoint(100, 100));
    EXPECT_FLOAT_EQ(model->heightAt(25, 25), -512);
    menu->onTouchMoved(CCPoint(40, -20));
    EXPECT_FLOAT_EQ(model->heightAt(35, 20), -512);
    menu->onTouchMoved(CCPoint(40, -20));
    EXPECT_FLOAT_EQ(model->heightAt(45, 15), -512);
}

TEST_F(MainMenuSceneTest, TheTimetableDropsAtTheCentreInItsThirdSecond)
{
    MainMenuScene* menu = openMenu();
    RippleModel* model = menu->getWater()->getModel();
    ASSERT_NE(model, nullptr);
    // (160 + 50) / 4 is 52 by integer division; the centre column is 60.
    const int centreX = 60, centreY = (160 + 50) / 4;
    // Nothing has dropped at 1.9 s; by 2.1 s the centre cell is below rest.
    during(1.9);
    EXPECT_EQ(model->heightAt(centreX, centreY), 0);
    during(0.2);
    EXPECT_LT(model->heightAt(centreX, centreY), 0);
    // The clock belongs to the process: a new menu goes on from where it was.
    const float clock = MainMenuSceneBase::rippleClock();
    EXPECT_GT(clock, 2);
    openMenu();
    EXPECT_GE(MainMenuSceneBase::rippleClock(), clock);
}

TEST_F(MainMenuSceneTest, ASingleWaveOfThreeTracksLoopedTwiceReleasesSixFish)
{
    // With isSingle set, tracks leave one at a time 0.5 s apart after the 1 s start; three tracks
    // looped twice give six fish by 4.25 s, and the checks sit between releases. No fish leaves
    // early, since each track lasts 100 s.
    writeLibrary(library({ track(0, 100), track(1, 100), track(5, 100) }, true, 2, 0.5, 1));
    MainMenuScene* menu = openMenu();
    struct Check {
        double at;
        unsigned int fish;
    } checks[] = { { 1.25, 0 }, { 1.75, 1 }, { 2.25, 2 }, { 2.75, 3 }, { 3.25, 4 }, { 3.75, 5 }, { 4.25, 6 },
        { 8.0, 6 } };
    double now = 0;
    for (const Check& check : checks) {
        during(check.at - now);
        now = check.at;
        EXPECT_EQ(menu->getFish()->count(), check.fish) << "at " << check.at << " s";
    }
    // The finished factory waits for the next screen.
    EXPECT_EQ(menu->getRunningFactories()->count(), 0u);
    EXPECT_EQ(menu->getIdleFactories()->count(), 1u);
}

TEST_F(MainMenuSceneTest, AWaveOfAllTracksReleasesThemTogetherEachRound)
{
    // Without isSingle both tracks leave together each round, rounds 1 s apart: two fish by 1.5 s,
    // four by 2.5 s, and the third round's six are still there at 5.5 s.
    writeLibrary(library({ track(2, 100), track(3, 100) }, false, 3, 1, 0));
    MainMenuScene* menu = openMenu();
    during(1.5);
    EXPECT_EQ(menu->getFish()->count(), 2u);
    during(1.0);
    EXPECT_EQ(menu->getFish()->count(), 4u);
    during(3.0);
    EXPECT_EQ(menu->getFish()->count(), 6u);
}

TEST_F(MainMenuSceneTest, AFishLeavesInTheFrameItReachesTheEndOfItsCurve)
{
    // A 2-second track behind a 0.5 s wave delay; by 0.6 s it has been released.
    writeLibrary(library({ track(0, 2) }, false, 1, 0.5, 0));
    MainMenuScene* menu = openMenu();
    during(0.6);
    ASSERT_EQ(menu->getFish()->count(), 1u);
    auto* fish = static_cast<MainMenuFish*>(menu->getFish()->objectAtIndex(0));
    // The fish is retained so its final position can still be read after the menu drops it from
    // its list.
    fish->retain();
    float x = fish->getPosition().x;
    // x holds the position from the last frame in which the fish was still listed; 200 frames
    // bound the wait.
    for (int frame = 0; frame < 200 && menu->getFish()->count() > 0; ++frame) {
        x = fish->getPosition().x;
        frames(1);
    }
    EXPECT_EQ(menu->getFish()->count(), 0u);
    // Below 530 means the fish was never listed at its end point: it leaves in the frame it
    // reaches (530,100).
    EXPECT_LT(x, 530) << "the fish stayed a frame at its end point";
    EXPECT_EQ(xy(fish->getPosition()), xy(CCPoint(530, 100)));
    fish->release();
}

TEST_F(MainMenuSceneTest, DamagedLibrariesAndTracksLeaveFishOutWithALine)
{
    struct Case {
        const char* name;
        std::string text;
        bool write;
        unsigned int fish;
        const char* says;
    } cases[] = {
        { "missing", "", false, 0, "missing" },
        { "damaged", "<plist><dict><key>shipTrack</key", true, 0, "property-list" },
        { "without screens", "<plist version=\"1.0\"><dict><key>shipTrack</key><array/></dict></plist>", true, 0,
            "no waves or no screens" },
        { "unknown actorName", library({ track(0, 100), track(99, 100), track(1, 100) }, false, 1, 1, 0), true, 2,
            "actorName 99" },
        { "fish of another sheet", library({ track(11, 100), track(1, 100) }, false, 1, 1, 0), true, 1,
            "FishActor-Small.png" },
        { "not a Bezier curve", library({ track(0, 100, 0), track(1, 100) }, false, 1, 1, 0), true, 1,
            "not a Bezier curve" },
        { "a curve of no time", library({ track(0, 0), track(1, 100) }, false, 1, 1, 0), true, 1, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.write) {
            writeLibrary(c.text);
        } else {
            // The missing case removes the library file rather than writing an empty one.
            std::remove((bundle.path() + "/" + MainMenuSceneBase::kDemoLibrary).c_str());
        }
        velorin_test::ReportLog log;
        MainMenuScene* menu = openMenu();
        // 1.1 s is past the 1 s wave delay, so a good track has released its fish by now.
        during(1.1);
        EXPECT_EQ(menu->getFish()->count(), c.fish);
        // The lines about the library (the bundle here has no start menu).
        std::vector<std::string> lines;
        // Other lines may come from the bundle lacking a start menu, so only lines naming the
        // library file are checked.
        for (const std::string& line : log.lines()) {
            if (line.find(MainMenuSceneBase::kDemoLibrary) != std::string::npos) {
                lines.push_back(line);
            }
        }
        if (c.says) {
            ASSERT_EQ(lines.size(), 1u) << log.text();
            EXPECT_NE(lines[0].find(c.says), std::string::npos) << log.text();
        } else {
            EXPECT_TRUE(lines.empty()) << log.text();
        }
    }
}

TEST_F(MainMenuSceneTest, AFishTurnsToTheWayItSwims)
{
    auto* batch = CCSpriteBatchNode::batchNodeWithFile("FishActor-Small.png");
    ASSERT_NE(batch, nullptr);
    struct Case {
        CCPoint from, to;
        float rotation;
    } cases[] = {
        { CCPoint(400, 100), CCPoint(0, 100), 0 },
        { CCPoint(100, 0), CCPoint(100, 400), 90 },
        { CCPoint(0, 100), CCPoint(400, 100), 180 },
    };
    for (const Case& c : cases) {
        MainMenuFish* fish = MainMenuFish::create("smallfishactor", batch);
        ASSERT_NE(fish, nullptr);
        MoveDataBezier move;
        // With the control points on the two ends the curve is a straight line; 30 steps of 1/60 s
        // move the fish half a second into its ten.
        move.startPosition = move.controlPoint = move.controlPoint2 = c.from;
        move.endPosition = move.controlPoint3 = move.controlPoint4 = c.to;
        move.time = 10;
        fish->start(move);
        EXPECT_EQ(xy(fish->getPosition()), xy(c.from));
        for (int i = 0; i < 30; ++i) {
            fish->advance(1.0f / 60);
        }
        // The cases expect 0 degrees swimming towards -x, 90 towards +y and 180 towards +x, read
        // from the sprite's root node.
        EXPECT_NEAR(fish->getSprite()->getRootNode()->getRotation(), c.rotation, 0.01f)
            << "towards " << c.to.x << ", " << c.to.y;
    }
}

// The start menu as the built bundle lays it out.
class BuiltMainMenuTest : public velorin_test::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        MainMenuSceneBase::resetProcessState();
        menu = new MainMenuScene();
        ASSERT_TRUE(menu->init(""));
    }
    void TearDown() override
    {
        menu->unbindControl();
        menu->release();
        MainMenuSceneBase::resetProcessState();
        SceneTest::TearDown();
    }
    MainMenuScene* menu = nullptr;
};

TEST_F(BuiltMainMenuTest, APanelTurnsTheStartMenusTouchesOffOnlyOnAChange)
{
    ASSERT_NE(menu->getStartMenu(), nullptr);
    // The start menu's own menu is swapped for a CountingMenu under the same tag, so the scene
    // finds the counter where it looks for that menu.
    menu->getStartMenu()->removeChildByTag(MainMenuSceneBase::kStartMenuMenuTag, true);
    auto* own = new CountingMenu();
    ASSERT_TRUE(own->init());
    // Touches are enabled before the menu is added and the counter is zeroed, so only calls made
    // through setPanelOpen are counted.
    own->setTouchEnabled(true);
    own->switches = 0;
    menu->getStartMenu()->addChild(own, 0, MainMenuSceneBase::kStartMenuMenuTag);
    own->release();

    struct Step {
        bool open;
        int switches;
        bool touchEnabled;
    } steps[] = { { true, 1, false }, { true, 1, false }, { false, 2, true }, { false, 2, true } };
    for (const Step& step : steps) {
        menu->setPanelOpen(step.open);
        EXPECT_EQ(menu->isPanelOpen(), step.open);
        EXPECT_EQ(own->switches, step.switches);
        EXPECT_EQ(own->isTouchEnabled(), step.touchEnabled);
    }
}

} // namespace
