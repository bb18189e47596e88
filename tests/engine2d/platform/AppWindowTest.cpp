#include "engine2d/platform/linux/AppWindow.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/ImageCodec.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/platform/linux/FrameDriver.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "tests/support/TempHome.h"
#include "tests/support/TouchRecorder.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine2d;

namespace {

// Finishes this process asked of the GL driver.
int g_glFinishes = 0;

} // namespace

// Counts the finishes, then hands them on to the driver. Defined in the test
// program, it stands in for the GL library's for every caller in it.
extern "C" void glFinish()
{
    ++g_glFinishes;
    static const auto driverFinish = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "glFinish"));
    if (driverFinish) {
        driverFinish();
    }
}

namespace {

struct Parsed {
    int used;
    AppWindow::Options options;
    std::string error;
};

Parsed parse(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    Parsed parsed { 0, {}, {} };
    testing::internal::CaptureStderr();
    parsed.used = AppWindow::parseOption(static_cast<int>(argv.size()), argv.data(), 0, parsed.options);
    parsed.error = testing::internal::GetCapturedStderr();
    return parsed;
}

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old, m_had = true;
        }
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (m_had) {
            setenv(m_name, m_old.c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

} // namespace

TEST(AppWindowOptions, DeviceScaleAndFiles)
{
    velorin_test::TempHome home;
    std::string script = home.path() + "/taps.txt";
    std::ofstream(script) << "0.5 began 1 240 160\n";

    Parsed tablet = parse({ "--device", "tablet" });
    EXPECT_EQ(tablet.used, 2);
    EXPECT_TRUE(tablet.options.tablet);
    Parsed phone = parse({ "--device", "phone" });
    EXPECT_EQ(phone.used, 2);
    EXPECT_FALSE(phone.options.tablet);
    Parsed scale = parse({ "--scale", "1" });
    EXPECT_EQ(scale.used, 2);
    EXPECT_EQ(scale.options.scale, 1.0f);
    EXPECT_EQ(parse({ "--snapshot", "out.png" }).options.snapshot, "out.png");
    EXPECT_EQ(parse({ "--touch-script", script }).options.touchScript, script);

    Parsed other = parse({ "--frames", "3" });
    EXPECT_EQ(other.used, 0);
    EXPECT_TRUE(other.error.empty());
}

// Each bad value is refused in one line naming it and what would do instead.
TEST(AppWindowOptions, BadValuesAreRefusedInOneLine)
{
    velorin_test::TempHome home;
    std::string malformed = home.path() + "/bad.touches";
    std::ofstream(malformed) << "0.5 began 1 240 160\n0.6 pressed 1 240 160\n";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> named;
    };
    const Case cases[] = {
        { { "--device", "watch" }, { "'watch'", "--device", "phone or tablet" } },
        { { "--scale", "3" }, { "'3'", "--scale", "1 or 2" } },
        { { "--scale", "2.0" }, { "'2.0'", "1 or 2" } },
        { { "--device" }, { "--device", "needs a value" } },
        { { "--snapshot", "" }, { "--snapshot", "needs a value" } },
        { { "--snapshot", home.path() }, { home.path(), "a PNG file", "it is a folder" } },
        { { "--snapshot", "/nonexistent/last.png" },
            { "/nonexistent/last.png", "its folder does not exist" } },
        { { "--touch-script", home.path() + "/missing" }, { home.path() + "/missing", "No such file" } },
        { { "--touch-script", home.path() }, { home.path(), "it is a folder" } },
        { { "--touch-script", malformed }, { malformed, "line 2", "began, moved, ended or cancelled" } },
    };
    for (const Case& c : cases) {
        Parsed parsed = parse(c.args);
        EXPECT_EQ(parsed.used, -1) << c.args[0];
        for (const std::string& text : c.named) {
            EXPECT_NE(parsed.error.find(text), std::string::npos) << parsed.error;
        }
        EXPECT_EQ(parsed.error.find('\n'), parsed.error.size() - 1) << parsed.error;
    }
}

TEST(AppWindowOptions, SettingsAreReadLikeTheCommandLine)
{
    {
        ScopedEnv device("VELORIN_DEVICE", nullptr);
        ScopedEnv scale("VELORIN_SCALE", nullptr);
        AppWindow::Options options;
        EXPECT_TRUE(AppWindow::readSettings(options));
        EXPECT_FALSE(options.tablet);
        EXPECT_EQ(options.scale, 2.0f);
        EXPECT_FALSE(options.headless);
    }
    {
        ScopedEnv device("VELORIN_DEVICE", "tablet");
        ScopedEnv scale("VELORIN_SCALE", "1");
        AppWindow::Options options;
        EXPECT_TRUE(AppWindow::readSettings(options));
        EXPECT_TRUE(options.tablet);
        EXPECT_EQ(options.scale, 1.0f);
    }
    // A bad setting is refused as the same value on the command line is.
    for (const char* name : { "VELORIN_DEVICE", "VELORIN_SCALE" }) {
        ScopedEnv bad(name, "fridge");
        testing::internal::CaptureStderr();
        AppWindow::Options options;
        EXPECT_FALSE(AppWindow::readSettings(options));
        std::string error = testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("'fridge'"), std::string::npos) << error;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        const char* accepted = std::string(name) == "VELORIN_DEVICE" ? "phone or tablet" : "1 or 2";
        EXPECT_NE(error.find(accepted), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
    }
}

// Without --headless the window must be seen: where the session names no
// display, the window is refused in one line before the video system
// starts. (A display that does not answer, and SDL's window-less drivers,
// are the command line's cases: tests/app/cli.sh no-display.)
TEST(AppWindowOptions, WithoutHeadlessNoDisplayIsRefusedInOneLine)
{
    velorin_test::TempHome home;
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    AppWindow::Options options;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AppWindow::open(options, "Velorin"));
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(), "velorin: no display: set DISPLAY or run with --headless\n");
    EXPECT_EQ(std::getenv("SDL_VIDEODRIVER"), nullptr) << "no video driver was asked for";
}

// A headless window with the director running on the fixed-step clock, as
// the executable's --headless --frames runs have it.
class AppWindowRun : public ::testing::Test {
protected:
    bool start(AppWindow::Options options)
    {
        FrameClock::setMode(FrameClock::FixedStep);
        options.headless = true;
        if (!AppWindow::open(options, "Velorin")) {
            return false;
        }
        director->setOpenGLView(CCEGLView::sharedOpenGLView());
        director->setAnimationInterval(1.0 / 60);
        director->startAnimation();
        started = true;
        return true;
    }

    // Nothing of a run is left for a later test: the director lets go of the
    // view, and the device is a standard phone again.
    void TearDown() override
    {
        if (started) {
            director->end();
            director->mainLoop();
        }
        director->stopAnimation();
        CCDirectorCaller::destroy();
        CCEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
        AppWindow::close();
        FrameClock::setMode(FrameClock::RealTime);
        CCUserDefault::purgeSharedUserDefault();
        UserDefaults::resetStandardUserDefaults();
        setDeviceProfile(DeviceProfile());
        CCPoolManager::purgePoolManager();
    }

    static std::string fileText(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    velorin_test::TempHome home;
    CCDirector* director = CCDirector::sharedDirector();
    bool started = false;
};

// The run that ./run --headless --frames N --snapshot FILE --touch-script FILE
// makes: fixed-step frames, touches played on the frame clock, and the last
// frame written as a PNG of the window's pixel size.
TEST_F(AppWindowRun, HeadlessFramesPlayTouchesAndEndInASnapshot)
{
    std::string script = home.path() + "/tap.touches";
    std::ofstream(script) << "0.02 began 1 100 50\n0.05 ended 1 100 50\n9 began 2 0 0\n";

    AppWindow::Options options;
    options.snapshot = home.path() + "/last.png";
    options.touchScript = script;
    ASSERT_TRUE(start(options));
    EXPECT_STREQ(CCEGLView::sharedOpenGLView()->getViewName(), "Velorin");
    EXPECT_TRUE(CCEGLView::sharedOpenGLView()->getFrameSize().equals(CCSize(480, 320)));
    velorin_test::TouchRecorder touches;
    CCEGLView::sharedOpenGLView()->setTouchDelegate(&touches);

    EXPECT_TRUE(AppWindow::run(10));

    ASSERT_EQ(touches.events.size(), 2u);
    EXPECT_EQ(touches.events[0].phase, "began");
    EXPECT_EQ(touches.events[1].phase, "ended");
    std::string bytes = fileText(options.snapshot);
    ImageCodec::Picture picture;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    ASSERT_TRUE(ImageCodec::decode(data, bytes.size(), picture));
    // A phone at scale 2 by default.
    EXPECT_EQ(picture.width, 960);
    EXPECT_EQ(picture.height, 640);
    // The director clears to opaque black.
    EXPECT_EQ(picture.rgba[0], 0);
    EXPECT_EQ(picture.rgba[3], 255);
}

// An offscreen frame is presented to no screen, so nothing but the swap
// hands its commands to the driver, which would otherwise hold every frame's
// work and the buffers it uses for as long as the run lasts; the swap also
// waits for it, so that a software driver holds one frame rather than a
// queue of them.
TEST_F(AppWindowRun, EveryHeadlessFrameIsHandedToTheDriverAndWaitedFor)
{
    ASSERT_TRUE(start({}));
    const int finishesBefore = g_glFinishes;
    const unsigned int framesBefore = director->getTotalFrames();
    EXPECT_TRUE(AppWindow::run(5));
    EXPECT_EQ(director->getTotalFrames() - framesBefore, 5u);
    EXPECT_EQ(g_glFinishes - finishesBefore, 5);
}

// Values set during a run reach the disk when a frame-limited run ends, not
// only when the window is closed.
TEST_F(AppWindowRun, TheEndOfARunWritesTheStores)
{
    ASSERT_TRUE(start({}));
    CCUserDefault::sharedUserDefault()->setStringForKey("kCurrentFishDataVersion", "7");
    UserDefaults::standardUserDefaults().setString("defaultsKey", "seven");
    EXPECT_TRUE(AppWindow::run(3));
    AppWindow::close();
    EXPECT_NE(fileText(AppFolders::library() + "/UserDefault.xml").find("<kCurrentFishDataVersion>7<"),
        std::string::npos);
    EXPECT_NE(fileText(UserDefaults::standardUserDefaults().path()).find("seven"), std::string::npos);
}

// SIGTERM (and SIGINT, handled alike) ends the run loop in order, and every
// later run too: the stores are written and no frame is drawn after it. In a
// child process, since the signal stays in force for the process's life.
TEST_F(AppWindowRun, ASignalEndsTheRunInOrder)
{
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FrameDriver::quitOnSignals();
        if (!start({})) {
            _exit(3);
        }
        CCUserDefault::sharedUserDefault()->setStringForKey("kCurrentFishDataVersion", "8");
        UserDefaults::standardUserDefaults().setString("defaultsKey", "eight");
        unsigned int before = director->getTotalFrames();
        raise(SIGTERM);
        AppWindow::run(600);
        AppWindow::run(600);
        unsigned int drawn = director->getTotalFrames() - before;
        AppWindow::close();
        _exit(drawn == 0 ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(fileText(AppFolders::library() + "/UserDefault.xml").find("<kCurrentFishDataVersion>8<"),
        std::string::npos);
    EXPECT_NE(fileText(AppFolders::library() + "/Preferences/com.tessimo.velorin.plist").find("eight"),
        std::string::npos);
}

// A snapshot never replaces a file made read-only, neither when the run
// starts nor when the file is made read-only during the run.
TEST_F(AppWindowRun, AReadOnlySnapshotFileIsLeftAlone)
{
    AppWindow::Options options;
    options.snapshot = home.path() + "/keep.png";
    std::ofstream(options.snapshot) << "precious";
    ASSERT_EQ(chmod(options.snapshot.c_str(), 0444), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(start(options));
    std::string error = testing::internal::GetCapturedStderr();
    EXPECT_NE(error.find(options.snapshot + ": it is read-only"), std::string::npos) << error;
    EXPECT_EQ(fileText(options.snapshot), "precious");

    ASSERT_EQ(chmod(options.snapshot.c_str(), 0644), 0);
    ASSERT_TRUE(start(options));
    ASSERT_EQ(chmod(options.snapshot.c_str(), 0444), 0);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AppWindow::run(2));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileText(options.snapshot), "precious");
}
