#include "engine2d/platform/linux/AppWindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
