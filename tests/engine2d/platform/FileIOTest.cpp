#include "engine2d/platform/FileIO.h"
#include "engine2d/support/InputLimits.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace engine2d;
namespace fs = std::filesystem;

TEST(FileIO, FilesPastTheSizeLimitAreRefusedUnread)
{
    velorin_test::TempHome home;
    std::string path = home.path() + "/sparse.bin";
    ASSERT_TRUE(FileIO::writeFileAtomically(path, "x", 1));
    for (size_t size : { InputLimits::kMaxFileBytes, InputLimits::kMaxFileBytes + 1, size_t(2) << 30 }) {
        // Sparse: the size costs no disk.
        ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(size)), 0);
        std::vector<unsigned char> bytes = { 1, 2, 3 };
        testing::internal::CaptureStderr();
        bool read = FileIO::readWholeFile(path, "rb", bytes);
        std::string report = testing::internal::GetCapturedStderr();
        if (size == InputLimits::kMaxFileBytes) {
            EXPECT_TRUE(read);
            EXPECT_EQ(bytes.size(), size);
            EXPECT_EQ(report, "");
        } else {
            EXPECT_FALSE(read) << size;
            EXPECT_EQ(bytes, (std::vector<unsigned char> { 1, 2, 3 })) << "nothing is read";
            EXPECT_EQ(report, "velorin: " + path + ": more than 67108864 bytes; refused\n");
        }
    }
}

// Only regular files are read, and what stands in their place is never waited
// on: a FIFO that no one writes would block an ordinary open for good.
TEST(FileIO, OnlyRegularFilesAreReadAndNothingElseIsWaitedOn)
{
    velorin_test::TempHome home;
    const std::string fifo = home.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : { fifo, std::string("/dev/zero"), home.path() }) {
        for (const char* mode : { "rb", "rt", "r" }) {
            EXPECT_TRUE(velorin_test::passesInChild([&] {
                std::vector<unsigned char> bytes = { 1, 2, 3 };
                return !FileIO::readWholeFile(path, mode, bytes) && bytes.size() == 3;
            })) << path << " " << mode;
        }
    }
    const std::string file = home.path() + "/plain";
    ASSERT_TRUE(FileIO::writeFileAtomically(file, "abc", 3));
    std::vector<unsigned char> bytes;
    // A writing mode would empty the file: refused.
    EXPECT_FALSE(FileIO::readWholeFile(file, "wb", bytes));
    ASSERT_TRUE(FileIO::readWholeFile(file, "rt", bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char> { 'a', 'b', 'c' }));
}

// Stores and caches open one way: only a regular file, never waiting on what
// stands in its place, and never writing through a link to a file elsewhere.
TEST(FileIO, StoresAndCachesOpenOnlyTheirOwnRegularFilesWithoutWaiting)
{
    velorin_test::TempHome home;
    const std::string fifo = home.path() + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string outside = home.path() + "/elsewhere.txt";
    ASSERT_TRUE(FileIO::writeFileAtomically(outside, "keep", 4));
    const std::string symbolic = home.path() + "/symbolic", hard = home.path() + "/hard";
    fs::create_symlink(outside, symbolic);
    fs::create_hard_link(outside, hard);
    for (const std::string& path : { fifo, std::string("/dev/zero"), home.path(), symbolic, hard }) {
        for (const char* mode : { "wb", "ab", "r+b", "a+" }) {
            EXPECT_TRUE(velorin_test::passesInChild([&] {
                FILE* file = FileIO::openFile(path, mode);
                if (file) {
                    std::fclose(file);
                }
                return file == nullptr;
            })) << path
                << " " << mode;
        }
    }
    for (const std::string& path : { fifo, std::string("/dev/zero"), home.path() }) {
        EXPECT_TRUE(velorin_test::passesInChild([&] { return FileIO::openFile(path, "rb") == nullptr; }))
            << path;
    }
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(FileIO::readWholeFile(outside, "rb", bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char> { 'k', 'e', 'e', 'p' }));

    // The application's own file: made, appended to, emptied.
    const std::string own = home.path() + "/own.log";
    for (const char* mode : { "ab", "ab", "wb" }) {
        FILE* file = FileIO::openFile(own, mode);
        ASSERT_NE(file, nullptr) << mode;
        std::fputs("ab", file);
        std::fclose(file);
    }
    ASSERT_TRUE(FileIO::readWholeFile(own, "rb", bytes));
    EXPECT_EQ(bytes, (std::vector<unsigned char> { 'a', 'b' }));
    struct stat status;
    ASSERT_EQ(stat(own.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

// The start-up sweep removes the temporary files an interrupted atomic write
// leaves, in every folder below the one given, and nothing that only looks
// like one.
TEST(FileIO, StaleTemporariesGoAndNothingElse)
{
    velorin_test::TempHome home;
    velorin_test::TempHome outside;
    const fs::path root = home.path();
    fs::create_directories(root / "Library/Preferences");
    const char* stale[] = {
        "Library/UserDefault.xml.tmp-AbC123",
        "Library/Preferences/prefs.plist.tmp-xY9zZ0",
    };
    const char* kept[] = {
        "Library/UserDefault.xml",
        "Library/UserDefault.xml.backup",
        "Library/notes.tmp-12345",
        "Library/odd.tmp-abc12!",
        "Library/UserDefault.xml.tmp-AbC1234",
        "Library/.tmp-ABCDEF",
    };
    for (const char* name : stale) {
        std::ofstream(root / name) << "half";
    }
    for (const char* name : kept) {
        std::ofstream(root / name) << "keep";
    }
    // A folder or a link with the name of a temporary file is not one.
    fs::create_directory(root / "Library/folder.tmp-ABCDEF");
    std::ofstream(fs::path(outside.path()) / "target") << "elsewhere";
    fs::create_symlink(fs::path(outside.path()) / "target", root / "Library/link.tmp-ABCDEF");

    EXPECT_EQ(FileIO::removeStaleTemporaries(home.path()), 2);
    for (const char* name : stale) {
        EXPECT_FALSE(fs::exists(root / name)) << name;
    }
    for (const char* name : kept) {
        EXPECT_TRUE(fs::exists(root / name)) << name;
    }
    EXPECT_TRUE(fs::is_directory(root / "Library/folder.tmp-ABCDEF"));
    EXPECT_TRUE(fs::is_symlink(root / "Library/link.tmp-ABCDEF"));
    EXPECT_TRUE(fs::exists(fs::path(outside.path()) / "target"));
    EXPECT_EQ(FileIO::removeStaleTemporaries(home.path() + "/missing"), 0);
}

// Copies moved aside are numbered, and the newest few kept by their numbers:
// neither the clock nor a planted name or date can make the copy just made
// look old. Names that are not copies this code gave are never removed.
TEST(FileIO, MovedAsideCopiesKeepTheNewestWhateverTheClockSays)
{
    velorin_test::TempHome home;
    const std::string store = home.path() + "/store";
    const std::string aside = store + ".unreadable-";
    auto plant = [](const std::string& path, const std::string& text) {
        ASSERT_TRUE(FileIO::writeFileAtomically(path, text.data(), text.size()));
        // Dated far in the future, as after a clock set back.
        const timespec future[2] = { { 4102444800, 0 }, { 4102444800, 0 } };
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), future, AT_SYMLINK_NOFOLLOW), 0);
    };
    // An older copy, and names that only look like copies: a stamp of a
    // time to come, other texts after the mark, a folder.
    plant(aside + "1", "old copy");
    const std::vector<std::string> others = { aside + "20991231T235959.999999Z", aside + "notes",
        aside + "007", aside + "3.bak", store + ".other.unreadable-1" };
    for (const std::string& other : others) {
        plant(other, "not a copy");
    }
    ASSERT_TRUE(fs::create_directory(aside + "2"));

    const size_t kept = InputLimits::kMaxDamagedCopies;
    for (int damage = 0; damage < 6; ++damage) {
        const std::string text = "damage " + std::to_string(damage);
        ASSERT_TRUE(FileIO::writeFileAtomically(store, text.data(), text.size()));
        EXPECT_EQ(FileIO::moveAside(store), aside + std::to_string(3 + damage)) << text;
        EXPECT_EQ(velorin_test::readFile(aside + std::to_string(3 + damage)),
            std::vector<unsigned char>(text.begin(), text.end()));
    }
    // The newest copies, by number, and no others.
    std::vector<std::string> copies;
    for (const auto& entry : fs::directory_iterator(home.path())) {
        const std::string name = entry.path().string();
        if (entry.is_regular_file() && name.rfind(aside, 0) == 0
            && std::find(others.begin(), others.end(), name) == others.end()) {
            copies.push_back(name);
        }
    }
    std::sort(copies.begin(), copies.end());
    ASSERT_EQ(copies.size(), kept);
    for (size_t k = 0; k < kept; ++k) {
        EXPECT_EQ(copies[k], aside + std::to_string(9 - kept + k));
    }
    for (const std::string& other : others) {
        EXPECT_TRUE(fs::is_regular_file(other)) << other;
    }
    EXPECT_TRUE(fs::is_directory(aside + "2"));

    // Below a file, where no name can be had, the search ends at once.
    ASSERT_TRUE(FileIO::writeFileAtomically(store, "x", 1));
    EXPECT_TRUE(velorin_test::passesInChild([&] { return FileIO::moveAside(store + "/below") == ""; }));
}
