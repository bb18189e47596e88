#include "engine2d/platform/linux/AppWindow.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "tests/support/TempHome.h"
#include "tests/support/TouchRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

struct Parsed {
    int used;
    AppWindow::Options options;
    std::string error;
};

Parsed parse(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    Parsed parsed {0, {}, {}};
    testing::internal::CaptureStderr();
    parsed.used = AppWindow::parseOption(static_cast<int>(argv.size()), argv.data(), 0, parsed.options);
    parsed.error = testing::internal::GetCapturedStderr();
    return parsed;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

} // namespace

TEST(AppWindowOptions, DeviceScaleAndFiles)
{
    Parsed tablet = parse({"--device", "tablet"});
    EXPECT_EQ(tablet.used, 2);
    EXPECT_TRUE(tablet.options.tablet);
    Parsed phone = parse({"--device", "phone"});
    EXPECT_EQ(phone.used, 2);
    EXPECT_FALSE(phone.options.tablet);
    Parsed scale = parse({"--scale", "1"});
    EXPECT_EQ(scale.used, 2);
    EXPECT_EQ(scale.options.scale, 1.0f);
    EXPECT_EQ(parse({"--snapshot", "out.png"}).options.snapshot, "out.png");
    EXPECT_EQ(parse({"--touch-script", "taps.txt"}).options.touchScript, "taps.txt");

    Parsed other = parse({"--frames", "3"});
    EXPECT_EQ(other.used, 0);
    EXPECT_TRUE(other.error.empty());
}

TEST(AppWindowOptions, BadValuesAreRefusedInOneLine)
{
    for (std::vector<std::string> args : std::vector<std::vector<std::string>> {
             {"--device", "watch"}, {"--scale", "3"}, {"--scale", "2.0"}, {"--device"}, {"--snapshot", ""}}) {
        Parsed parsed = parse(args);
        EXPECT_EQ(parsed.used, -1) << args[0];
        EXPECT_NE(parsed.error.find(args[0]), std::string::npos) << parsed.error;
        EXPECT_EQ(parsed.error.find('\n'), parsed.error.size() - 1) << parsed.error;
    }
}

TEST(AppWindowOptions, DefaultsComeFromTheSettings)
{
    {
        ScopedEnv device("VELORIN_DEVICE", nullptr);
        ScopedEnv scale("VELORIN_SCALE", nullptr);
        AppWindow::Options options = AppWindow::defaultOptions();
        EXPECT_FALSE(options.tablet);
        EXPECT_EQ(options.scale, 2.0f);
        EXPECT_FALSE(options.headless);
    }
    {
        ScopedEnv device("VELORIN_DEVICE", "tablet");
        ScopedEnv scale("VELORIN_SCALE", "1");
        AppWindow::Options options = AppWindow::defaultOptions();
        EXPECT_TRUE(options.tablet);
        EXPECT_EQ(options.scale, 1.0f);
    }
    {
        ScopedEnv device("VELORIN_DEVICE", "fridge");
        ScopedEnv scale("VELORIN_SCALE", "4");
        testing::internal::CaptureStderr();
        AppWindow::Options options = AppWindow::defaultOptions();
        std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(options.tablet);
        EXPECT_EQ(options.scale, 2.0f);
        EXPECT_NE(errors.find("VELORIN_DEVICE"), std::string::npos);
        EXPECT_NE(errors.find("VELORIN_SCALE"), std::string::npos);
    }
}

// The run that ./run --headless --frames N --snapshot FILE --touch-script FILE
// makes: fixed-step frames, touches played on the frame clock, and the last
// frame written as a PNG of the window's pixel size.
TEST(AppWindowRun, HeadlessFramesPlayTouchesAndEndInASnapshot)
{
    velorin_test::TempHome home;
    std::string script = home.path() + "/tap.touches";
    std::ofstream(script) << "0.02 began 1 100 50\n0.05 ended 1 100 50\n9 began 2 0 0\n";

    FrameClock::setMode(FrameClock::FixedStep);
    AppWindow::Options options;
    options.headless = true;
    options.snapshot = home.path() + "/last.png";
    options.touchScript = script;
    ASSERT_TRUE(AppWindow::open(options, "Velorin"));
    EXPECT_STREQ(CCEGLView::sharedOpenGLView()->getViewName(), "Velorin");
    EXPECT_TRUE(CCEGLView::sharedOpenGLView()->getFrameSize().equals(CCSize(480, 320)));

    CCDirector* director = CCDirector::sharedDirector();
    director->setOpenGLView(CCEGLView::sharedOpenGLView());
    velorin_test::TouchRecorder touches;
    CCEGLView::sharedOpenGLView()->setTouchDelegate(&touches);
    director->setAnimationInterval(1.0 / 60);
    director->startAnimation();

    EXPECT_TRUE(AppWindow::run(10));

    ASSERT_EQ(touches.events.size(), 2u);
    EXPECT_EQ(touches.events[0].phase, "began");
    EXPECT_EQ(touches.events[1].phase, "ended");
    std::ifstream file(options.snapshot, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ImageCodec::Picture picture;
    ASSERT_TRUE(ImageCodec::decode(bytes.data(), bytes.size(), picture));
    // A phone at scale 2 by default.
    EXPECT_EQ(picture.width, 960);
    EXPECT_EQ(picture.height, 640);
    // The director clears to opaque black.
    EXPECT_EQ(picture.rgba[0], 0);
    EXPECT_EQ(picture.rgba[3], 255);

    // Nothing of the run is left for a later test: the director lets go of
    // the view, and the device is a standard phone again.
    director->end();
    director->mainLoop();
    CCDirectorCaller::destroy();
    CCEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
    AppWindow::close();
    setDeviceProfile(DeviceProfile());
    FrameClock::setMode(FrameClock::RealTime);
    CCPoolManager::purgePoolManager();
}
