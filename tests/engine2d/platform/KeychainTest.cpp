/*
 * Tests the credential store that Keychain keeps as one file under the home directory that
 * velorin_test::TempHome sets up for each test. Secrets with awkward bytes must round-trip, the
 * file must have mode 0600, removing the last entry must delete it, and a damaged file must read
 * as empty, be reported once and be moved aside before a new store replaces it.
 */
#include "engine2d/platform/Keychain.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

using namespace engine2d;
namespace fs = std::filesystem;

namespace {

std::string fileText(const std::string& path)
{
    std::vector<unsigned char> bytes = velorin_test::readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

void writeRaw(const std::string& path, const std::string& text)
{
    // Parent directories are created first because an ofstream cannot open a file in a directory
    // that does not exist.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(Keychain, SecretsRoundTripInAFileOnlyTheUserCanRead)
{
    velorin_test::TempHome home;
    EXPECT_FALSE(Keychain::get("kUserCenterPassword"));
    // Bytes that would break a line- or blank-separated file.
    const std::string secrets[] = { "hunter2", "with blank\nand break", std::string("\0\xff=", 3), "\xe9\xad\x9a" };
    // Both keys are rewritten on every pass, so each get also shows that setting one entry keeps
    // the other's current value.
    for (const std::string& secret : secrets) {
        ASSERT_TRUE(Keychain::set("kUserCenterPassword", secret));
        ASSERT_TRUE(Keychain::set("WeiboSessionKey", "session-" + secret));
        EXPECT_EQ(Keychain::get("kUserCenterPassword"), secret);
        EXPECT_EQ(Keychain::get("WeiboSessionKey"), "session-" + secret);
    }
    struct stat info {};
    ASSERT_EQ(stat(Keychain::filePath().c_str(), &info), 0);
    // Only the permission bits are compared: the owner may read and write, and group and others
    // get nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // rfind at position 0 is a starts-with test, so the store must lie under the temporary home.
    EXPECT_EQ(Keychain::filePath().rfind(home.path(), 0), 0u);
}

TEST(Keychain, ClearingDeletesTheEntryAndTheLastOneTheFile)
{
    velorin_test::TempHome home;
    ASSERT_TRUE(Keychain::set("kUserCenterPassword", "secret-one"));
    ASSERT_TRUE(Keychain::set("WeiboSessionKey", "secret-two"));

    // An empty value clears the entry instead of storing an empty secret.
    ASSERT_TRUE(Keychain::set("kUserCenterPassword", ""));
    EXPECT_FALSE(Keychain::get("kUserCenterPassword"));
    EXPECT_EQ(Keychain::get("WeiboSessionKey"), "secret-two");
    std::string text = fileText(Keychain::filePath());
    // The file is read back raw, so clearing must rewrite its bytes and not just stop returning
    // the entry.
    EXPECT_EQ(text.find("73edd921dbc235143ca2"), std::string::npos) << "the cleared secret stays in the file";

    ASSERT_TRUE(Keychain::remove("WeiboSessionKey"));
    EXPECT_FALSE(Keychain::get("WeiboSessionKey"));
    EXPECT_FALSE(fs::exists(Keychain::filePath()));
    // Removing what is not there, or under no name, is no failure.
    EXPECT_TRUE(Keychain::remove("WeiboSessionKey"));
    EXPECT_TRUE(Keychain::remove(""));
    // An empty name is refused by set but accepted by remove.
    EXPECT_FALSE(Keychain::set("", "secret"));
}

TEST(Keychain, ADamagedFileIsAnEmptyStoreReportedOnceAndKeptAside)
{
    const std::string damaged[] = {
        "not a store at all",
        "velorin-credentials 1\n6b6579 7", // cut short
        "velorin-credentials 1\n6b6579\n", // no secret
        "velorin-credentials 1\nzz 41\n", // no hex
        "velorin-credentials 9\n6b6579 41\n", // another format
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(testing::PrintToString(text));
        velorin_test::TempHome home;
        writeRaw(Keychain::filePath(), text);
        velorin_test::ReportLog log;
        EXPECT_FALSE(Keychain::get("key"));
        // The log starts after the file was written, so it counts only the first read of the
        // damaged store.
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        EXPECT_EQ(velorin_test::asideCopies(Keychain::filePath()).size(), 1u);
        // A second read adds no line, so the damaged content is not met again.
        EXPECT_FALSE(Keychain::get("key"));
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        // A fresh store takes its place.
        ASSERT_TRUE(Keychain::set("key", "value"));
        EXPECT_EQ(Keychain::get("key"), "value");
    }
}
