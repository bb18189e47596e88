/*
 * Tests the log file manager inside a temporary home. Its folder name is kept within the caches
 * folder, and listings split log files by name prefix while skipping entries that are not plain
 * log files.
 */
#include "analytics/CFileManager.h"
#include "engine2d/platform/AppFolders.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Sorts a copy, because UserLogFiles gives no fixed order.
std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST(CFileManager, FolderStaysInsideTheCaches)
{
    velorin_test::TempHome home;
    std::string caches = engine2d::AppFolders::caches();
    // Null, empty, parent-escaping and absolute names all fall back to the default folder; only a
    // plain name is taken.
    struct Case {
        const char* name;
        std::string folder;
    } cases[] = {
        { nullptr, "CorvaneLog" },
        { "", "CorvaneLog" },
        { "Stats", "Stats" },
        { "../outside", "CorvaneLog" },
        { "/tmp", "CorvaneLog" },
    };
    for (const Case& c : cases) {
        CFileManager files;
        files.SetFolder(c.name);
        EXPECT_EQ(files.FolderPath(), caches + "/" + c.folder + "/") << (c.name ? c.name : "null");
        EXPECT_EQ(files.FullPath("Log1.apl"), caches + "/" + c.folder + "/Log1.apl");
    }
}

TEST(CFileManager, LogAndCrashFilesListedByKind)
{
    velorin_test::TempHome home;
    CFileManager files;
    for (const char* name : { "Log1.apl", "AGD_Log2.apl", "Mass_Log3.apl", "Log4.apl" }) {
        ASSERT_TRUE(files.CreateFile(name));
    }
    // A log file in a subfolder is listed by its relative path. The crash file, the name with an
    // extra suffix, the folder named like a log and the symbolic link are all left out.
    fs::create_directories(files.FolderPath() + "old");
    std::ofstream(files.FolderPath() + "old/Log0.apl") << "{}";
    std::ofstream(files.FolderPath() + "Corvane.crs") << "x";
    std::ofstream(files.FolderPath() + "Log5.apl.unreadable-1") << "x";
    fs::create_directories(files.FolderPath() + "Log6.apl");
    std::ofstream(home.path() + "/private.txt") << "not the library's";
    fs::create_symlink(home.path() + "/private.txt", files.FolderPath() + "Log7.apl");

    // Five: three plain Log files (one of them in old/), one AGD_ file and one Mass_ file.
    EXPECT_EQ(files.ListLogFiles(), 5);
    EXPECT_EQ(sorted(files.UserLogFiles()), std::vector<std::string>({ "Log1.apl", "Log4.apl", "old/Log0.apl" }));
    EXPECT_EQ(files.SessionLogFiles(), std::vector<std::string>({ "AGD_Log2.apl" }));
    EXPECT_EQ(files.MassLogFiles(), std::vector<std::string>({ "Mass_Log3.apl" }));
    EXPECT_EQ(files.ListLogFiles(), 5) << "listing again starts afresh";
    EXPECT_EQ(files.UserLogFiles().size(), 3u);

    // The crash listing takes a path relative to the caches folder, keeps only .csh files and
    // returns full paths.
    std::string crashes = CFileManager::MakeFolder(engine2d::AppFolders::caches() + "/", "CorvaneLog/Crash");
    ASSERT_FALSE(crashes.empty());
    std::ofstream(crashes + "/1.csh") << "x";
    std::ofstream(crashes + "/2.txt") << "x";
    EXPECT_EQ(files.ListCrashFiles("CorvaneLog/Crash"), 1);
    EXPECT_EQ(files.CrashFiles(), std::vector<std::string>({ crashes + "/1.csh" }));
    EXPECT_EQ(files.ListCrashFiles("Missing"), 0);
}

} // namespace
