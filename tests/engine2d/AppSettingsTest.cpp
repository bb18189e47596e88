#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/StoreFile.h"
#include "engine2d/support/InputLimits.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace InputLimits = engine2d::InputLimits;

namespace {

const char* kDefault = "http://default.invalid";

// A settings list of one text under "GameServer" and, past the five nodes
// that holds (the root, the keys, the text and an array), booleans in the
// array up to `nodes` nodes in all; padded with layout to `bytes` bytes when
// that is larger.
std::string settingsList(size_t nodes, size_t bytes = 0)
{
    std::string xml = "<plist version=\"1.0\"><dict><key>GameServer</key><string>http://127.0.0.1:1234/game</string>";
    if (nodes > 3) {
        xml += "<key>flags</key><array>";
        for (size_t i = 5; i < nodes; ++i) {
            xml += "<true/>";
        }
        xml += "</array>";
    }
    const std::string end = "</dict></plist>";
    if (xml.size() + end.size() < bytes) {
        xml.append(bytes - xml.size() - end.size(), '\n');
    }
    return xml + end;
}

void plant(const std::string& text) { std::ofstream(engine2d::AppSettings::filePath(), std::ios::binary) << text; }

} // namespace

TEST(AppSettings, EnvironmentThenFileThenDefault)
{
    {
        velorin_test::TempHome home;
        EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), kDefault);
    }
    velorin_test::TempHome home;
    plant(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0"><dict>
<key>GameServer</key><string>http://127.0.0.1:1234/game</string>
<key>Count</key><integer>3</integer>
</dict></plist>)");
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), "http://127.0.0.1:1234/game");
    EXPECT_EQ(engine2d::AppSettings::text("Count", "fallback"), "3")
        << "leaves read as their text, as every property list does";
    setenv("VELORIN_SETTING_GameServer", "http://127.0.0.1:9/env", 1);
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), "http://127.0.0.1:9/env");
    unsetenv("VELORIN_SETTING_GameServer");
}

TEST(AppSettings, BrokenFileFallsBackToDefaults)
{
    velorin_test::TempHome home;
    plant("<plist><dict><key>GameServer");
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), kDefault);
}

// The file is read at the first lookup and never again while the Library
// folder stays the same: lookups come from every request, and a list read
// whole at each would stall the game as often.
TEST(AppSettings, TheFileIsReadOnce)
{
    velorin_test::TempHome home;
    plant(settingsList(3));
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), "http://127.0.0.1:1234/game");
    plant("<plist version=\"1.0\"><dict><key>GameServer</key><string>changed</string></dict></plist>");
    velorin_test::ReportLog log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), "http://127.0.0.1:1234/game");
        EXPECT_EQ(engine2d::AppSettings::text("Absent", kDefault), kDefault);
    }
    std::remove(engine2d::AppSettings::filePath().c_str());
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), "http://127.0.0.1:1234/game");
    EXPECT_TRUE(log.lines().empty()) << log.text();

    // Another Library folder has its own file.
    velorin_test::TempHome other;
    plant("<plist version=\"1.0\"><dict><key>GameServer</key><string>other</string></dict></plist>");
    EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), "other");
}

// A settings file past a store's bounds (its bytes, its nodes, or a quote in
// a tag that hid its nodes from a count taken apart from the parse) is refused
// with one line, and every setting takes its default; one at the bounds is
// read.
TEST(AppSettings, AFilePastTheStoreBoundsIsRefusedWithOneLine)
{
    std::string quoteInTag = settingsList(2 * InputLimits::kMaxItems);
    quoteInTag.replace(0, quoteInTag.find('>') + 1, "<plist version=\"1.0\" x='>");
    struct Case {
        const char* name;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        { "at the node cap", settingsList(InputLimits::kMaxItems), true },
        { "one node past the cap", settingsList(InputLimits::kMaxItems + 1), false },
        { "a quote in a tag before twice the cap", quoteInTag, false },
        { "at the size bound", settingsList(3, engine2d::StoreFile::kMaxBytes), true },
        { "one byte past the size bound", settingsList(3, engine2d::StoreFile::kMaxBytes + 1), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        velorin_test::TempHome home;
        plant(c.text);
        velorin_test::ReportLog log;
        EXPECT_EQ(engine2d::AppSettings::text("GameServer", kDefault), c.read ? "http://127.0.0.1:1234/game" : kDefault);
        EXPECT_EQ(engine2d::AppSettings::text("Other", "default"), "default");
        ASSERT_EQ(log.lines().size(), c.read ? 0u : 1u) << log.text();
        if (!c.read) {
            EXPECT_NE(log.text().find(engine2d::AppSettings::filePath()), std::string::npos) << log.text();
            EXPECT_NE(log.text().find("using defaults"), std::string::npos) << log.text();
        }
    }
}
