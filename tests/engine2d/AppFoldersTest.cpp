#include "engine2d/platform/AppFolders.h"
#include "tests/support/TempBundle.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>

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
