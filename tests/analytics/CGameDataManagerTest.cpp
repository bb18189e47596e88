// The enciphered cache files (the catch odds, the chest tables, the game
// configuration) are read like every other store: whatever stands in a
// file's place is never waited on, and a file past the size limit is refused
// unread.
#include "analytics/CGameDataManager.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(CGameDataManager, CacheFilesAreReadWithoutWaitingAndWithinTheLimit)
{
    velorin_test::TempHome home;
    const std::string folder = getLibraryPath() + "/Caches/";
    CGameDataManager files;

    const std::string fifo = folder + "gameconfig.num";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_TRUE(velorin_test::passesInChild([&] {
        CGameDataManager reader;
        std::string out = "untouched";
        return !reader.ReadFile(fifo.c_str(), out) && out == "untouched";
    }));

    // Sparse: the size costs no disk, and must cost no memory either.
    const std::string huge = folder + "ChestFish.num";
    ASSERT_TRUE(files.WriteFile(huge.c_str(), "x"));
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(1) << 30), 0);
    std::string out = "untouched";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(files.ReadFile(huge.c_str(), out));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "untouched");
    EXPECT_NE(log.find("refused"), std::string::npos) << log;

    ASSERT_TRUE(files.WriteFile(huge.c_str(), "kept"));
    EXPECT_TRUE(files.ReadFile(huge.c_str(), out));
    EXPECT_EQ(out, "kept");
}

} // namespace
