#include "engine2d/platform/AppSettings.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

TEST(AppSettings, EnvironmentThenFileThenDefault)
{
    velorin_test::TempHome home;
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", "http://default.invalid"), "http://default.invalid");
    std::ofstream(engine2d::AppSettings::filePath()) << R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>GameServer</key><string>http://127.0.0.1:1234/game</string>
<key>Count</key><integer>3</integer>
</dict></plist>)";
    EXPECT_EQ(
        engine2d::AppSettings::text("GameServer", "http://default.invalid"), "http://127.0.0.1:1234/game");
    EXPECT_EQ(engine2d::AppSettings::text("Count", "fallback"), "3")
        << "leaves read as their text, as every property list does";
    setenv("VELORIN_SETTING_GameServer", "http://127.0.0.1:9/env", 1);
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", "http://default.invalid"), "http://127.0.0.1:9/env");
    unsetenv("VELORIN_SETTING_GameServer");
}

TEST(AppSettings, BrokenFileFallsBackToDefaults)
{
    velorin_test::TempHome home;
    std::ofstream(engine2d::AppSettings::filePath()) << "<plist><dict><key>GameServer";
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", "http://default.invalid"), "http://default.invalid");
}

} // namespace
