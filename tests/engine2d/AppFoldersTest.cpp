#include "engine2d/platform/AppFolders.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace folders = engine2d::AppFolders;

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
