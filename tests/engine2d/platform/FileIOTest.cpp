#include "engine2d/platform/FileIO.h"
#include "engine2d/support/InputLimits.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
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

// Names under a copy's name that are not copies (a folder, a link, a name
// another run took a moment ago, a companion's) are passed over, never
// replaced, counted or removed, and the numbers never run out: at the end
// of their range the copies are numbered again from 1, in their order.
TEST(FileIO, MovedAsideCopiesReplaceNothingAndNeverRunOut)
{
    enum class Kind { File, Folder, Link };
    struct Planted {
        std::string name;
        Kind kind;
    };
    struct Case {
        const char* what;
        bool withWal;
        std::vector<Planted> planted;
        const char* aside;
        // Every name beside the file afterwards, with what it holds: the
        // text of a file (planted files hold their own first name), or
        // "folder" or "link".
        std::map<std::string, std::string> after;
    };
    const std::string u = ".unreadable-";
    const Case cases[] = {
        { "the numbers run out", false,
            { { u + "7", Kind::File }, { u + "8", Kind::File }, { u + "9", Kind::File },
                { u + "999999999", Kind::File } },
            "5",
            { { u + "2", u + "8" }, { u + "3", u + "9" }, { u + "4", u + "999999999" }, { u + "5", "damaged" } } },
        { "the numbers run out, the lowest held by others", false,
            { { u + "1", Kind::Folder }, { u + "2", Kind::Link }, { u + "999999999", Kind::File } },
            "4", { { u + "1", "folder" }, { u + "2", "link" }, { u + "3", u + "999999999" }, { u + "4", "damaged" } } },
        { "folders and links hold no place and stay", false,
            { { u + "1", Kind::Link }, { u + "2", Kind::File }, { u + "3", Kind::File }, { u + "4", Kind::File },
                { u + "5", Kind::File }, { u + "6", Kind::Link }, { u + "7", Kind::Folder } },
            "8",
            { { u + "1", "link" }, { u + "3", u + "3" }, { u + "4", u + "4" }, { u + "5", u + "5" },
                { u + "6", "link" }, { u + "7", "folder" }, { u + "8", "damaged" } } },
        { "companions go with their copy", true,
            { { "-wal", Kind::File }, { u + "1", Kind::File }, { u + "1-wal", Kind::File }, { u + "2", Kind::File },
                { u + "3", Kind::File }, { u + "4", Kind::File }, { u + "5-wal", Kind::File } },
            "6",
            { { u + "2", u + "2" }, { u + "3", u + "3" }, { u + "4", u + "4" }, { u + "5-wal", u + "5-wal" },
                { u + "6", "damaged" }, { u + "6-wal", "-wal" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        velorin_test::TempHome home;
        const std::string store = home.path() + "/store";
        ASSERT_TRUE(FileIO::writeFileAtomically(store, "damaged", 7));
        for (const Planted& p : c.planted) {
            const std::string path = store + p.name;
            if (p.kind == Kind::File) {
                ASSERT_TRUE(FileIO::writeFileAtomically(path, p.name.data(), p.name.size()));
            } else if (p.kind == Kind::Folder) {
                ASSERT_TRUE(fs::create_directory(path));
            } else {
                fs::create_symlink(home.path() + "/elsewhere", path);
            }
        }
        EXPECT_EQ(c.withWal ? FileIO::moveAside(store, { "-wal" }) : FileIO::moveAside(store), store + u + c.aside);
        std::map<std::string, std::string> after;
        for (const auto& entry : fs::directory_iterator(home.path())) {
            const std::string name = entry.path().filename().string().substr(5);
            if (entry.is_symlink() || entry.is_directory()) {
                after[name] = entry.is_symlink() ? "link" : "folder";
            } else {
                const std::vector<unsigned char> bytes = velorin_test::readFile(entry.path());
                after[name] = std::string(bytes.begin(), bytes.end());
            }
        }
        EXPECT_EQ(after, c.after);
    }

    // A copy another run took a moment ago, under the very name wanted.
    velorin_test::TempHome home;
    const std::string damaged = home.path() + "/store";
    const std::string taken = damaged + u + "1";
    ASSERT_TRUE(FileIO::writeFileAtomically(damaged, "mine", 4));
    ASSERT_TRUE(FileIO::writeFileAtomically(taken, "theirs", 6));
    errno = 0;
    EXPECT_FALSE(FileIO::renameWithoutReplacing(damaged, taken));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(velorin_test::readFile(taken), (std::vector<unsigned char> { 't', 'h', 'e', 'i', 'r', 's' }));
    EXPECT_EQ(velorin_test::readFile(damaged), (std::vector<unsigned char> { 'm', 'i', 'n', 'e' }));
}
