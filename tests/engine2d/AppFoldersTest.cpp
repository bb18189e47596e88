#include "engine2d/platform/AppFolders.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace folders = engine2d::AppFolders;
namespace fs = std::filesystem;

TEST(AppFolders, WritableFoldersLiveUnderVelorinHomeAndExist)
{
    velorin_test::TempHome home;
    for (const std::string& folder : { folders::documents(), folders::library(), folders::caches() }) {
        EXPECT_EQ(folder.rfind(home.path() + "/", 0), 0u) << folder;
        EXPECT_TRUE(std::filesystem::is_directory(folder)) << folder;
    }
    EXPECT_NE(folders::documents(), folders::library());
    EXPECT_NE(folders::library(), folders::caches());
}

TEST(AppFolders, BundleFollowsVelorinBundle)
{
    setenv("VELORIN_BUNDLE", "/tmp/some-bundle", 1);
    EXPECT_EQ(folders::bundle(), "/tmp/some-bundle");
    unsetenv("VELORIN_BUNDLE");
    EXPECT_EQ(std::filesystem::path(folders::bundle()).filename(), "bundle");
}

// Only a folder that make-bundle wrote (it leaves its marker) serves as the
// bundle.
TEST(AppFolders, TheBundleMustBeAFolderWithTheMarker)
{
    velorin_test::TempBundle bundle;
    EXPECT_STREQ(folders::bundleProblem(), "not a resource bundle (it holds no .velorin-bundle marker)");
    bundle.write(folders::kBundleMarker, "made by make-bundle\n");
    EXPECT_EQ(folders::bundleProblem(), nullptr);
    setenv("VELORIN_BUNDLE", (bundle.path() + "/missing").c_str(), 1);
    EXPECT_STREQ(folders::bundleProblem(), "no such folder");
    setenv("VELORIN_BUNDLE", (bundle.path() + "/" + folders::kBundleMarker).c_str(), 1);
    EXPECT_STREQ(folders::bundleProblem(), "no such folder");
}

namespace {

std::string homeSetting()
{
    const char* value = std::getenv("VELORIN_HOME");
    return value ? value : "<unset>";
}

} // namespace

// A relative home is made absolute once: readers that work from another
// folder afterwards still find the same Documents, Library and Caches.
TEST(AppFolders, ARelativeHomeBecomesTheSameAbsoluteFolderForEveryReader)
{
    velorin_test::TempHome temp;
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(temp.path().c_str()), 0);

    struct Case {
        const char* set;
        std::string after;
    };
    const Case cases[] = {
        { "play/../play/home", temp.path() + "/play/home" },
        { "./home", temp.path() + "/home" },
        { "/srv/velorin-home", "/srv/velorin-home" },
    };
    for (const Case& c : cases) {
        setenv("VELORIN_HOME", c.set, 1);
        folders::resolveHome();
        EXPECT_EQ(homeSetting(), c.after) << c.set;
    }

    setenv("VELORIN_HOME", "saves", 1);
    folders::resolveHome();
    const std::string documents = folders::documents();
    EXPECT_EQ(documents, temp.path() + "/saves/Documents");
    ASSERT_EQ(chdir("/"), 0);
    EXPECT_EQ(folders::documents(), documents);
    EXPECT_EQ(folders::caches(), temp.path() + "/saves/Caches");

    unsetenv("VELORIN_HOME");
    folders::resolveHome();
    EXPECT_EQ(homeSetting(), "<unset>");
    ASSERT_EQ(chdir(previous), 0);
}

// The desktop's folder list is read as a store is: only a regular file
// within its bound, never waited on. Anything else under its name (a FIFO
// would block the open for good, /dev/zero would fill the memory) is passed
// over with one line, and the usual folder is used.
TEST(AppFolders, TheUserFolderListIsReadOnlyAsASmallRegularFile)
{
    velorin_test::TempHome home;
    const std::string config = home.path() + "/config";
    const std::string list = config + "/user-dirs.dirs";
    const std::string entry = "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n";
    // The entry, then a comment that brings the list to `size` bytes.
    auto listOfSize = [&](size_t size) {
        return entry + "#" + std::string(size - entry.size() - 2, 'x') + "\n";
    };
    const std::string unreadable = "is not a readable file";
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* folder;
        // What the one line says; empty when nothing is said.
        std::string line;
    };
    const Case cases[] = {
        { "no list", [] {}, "/Music", "" },
        { "a list", [&] { std::ofstream(list) << entry; }, "/Tunes", "" },
        { "at its bound", [&] { std::ofstream(list) << listOfSize(folders::kMaxUserDirsBytes); }, "/Tunes", "" },
        { "past its bound", [&] { std::ofstream(list) << listOfSize(folders::kMaxUserDirsBytes + 1); }, "/Music",
            "is larger than " + std::to_string(folders::kMaxUserDirsBytes) + " bytes" },
        { "a FIFO", [&] { ASSERT_EQ(mkfifo(list.c_str(), 0600), 0); }, "/Music", unreadable },
        { "a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", list); }, "/Music", unreadable },
        { "a link to itself", [&] { fs::create_symlink(list, list); }, "/Music", unreadable },
        { "a folder", [&] { fs::create_directory(list); }, "/Music", unreadable },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        fs::create_directories(config);
        c.plant();
        // In a child, which ends on its own should the read ever block, and
        // whose environment is its own.
        EXPECT_TRUE(velorin_test::passesInChild([&] {
            unsetenv("XDG_MUSIC_DIR");
            setenv("HOME", home.path().c_str(), 1);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            velorin_test::ReportLog log;
            const std::string folder = folders::userFolder("MUSIC", "Music");
            const std::vector<std::string> lines = log.lines();
            const bool said = c.line.empty()
                ? lines.empty()
                : lines.size() == 1 && lines[0].find(list + " " + c.line) != std::string::npos;
            if (folder != home.path() + c.folder || !said) {
                std::fprintf(stderr, "folder %s, lines:\n%s", folder.c_str(), log.text().c_str());
                return false;
            }
            return true;
        }));
    }
}
