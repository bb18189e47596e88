#include "engine2d/platform/UserDefaults.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/StoreFile.h"
#include "engine2d/support/InputLimits.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using engine2d::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    ~UserDefaultsTest() override { UserDefaults::resetStandardUserDefaults(); }

    std::string file(const char* name) const { return home.path() + "/" + name; }

    velorin_test::TempHome home;
};

const std::vector<unsigned char> kBytes = { 0, 1, 2, 0xff, 0x20 };

// A binary property-list dictionary of 141 bytes, {"k": array 2}, in which
// each array holds the next one twice, 24 deep: built out, 2^25 nodes.
std::string expandingDictionary()
{
    std::string bytes = "bplist00";
    std::string offsets;
    auto object = [&](std::string body) {
        offsets += static_cast<char>(bytes.size());
        bytes += body;
    };
    object({ '\xD1', 1, 2 });
    object({ '\x51', 'k' });
    for (char i = 2; i < 25; ++i) {
        object({ '\xA2', static_cast<char>(i + 1), static_cast<char>(i + 1) });
    }
    object({ '\xA0' });
    size_t tableAt = bytes.size();
    bytes += offsets;
    std::string trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = 26;
    trailer[31] = static_cast<char>(tableAt);
    return bytes + trailer;
}

} // namespace

TEST_F(UserDefaultsTest, TypedEntriesKeepTheirTypeThroughTheFile)
{
    std::string path = file("prefs.plist");
    {
        UserDefaults store(path);
        store.setBool("flag", true);
        store.setInteger("negative", -7);
        store.setInteger("large", 5000000000LL);
        store.setFloat("volume", 0.1f);
        store.setString("name", "Fisher \"<&>\" \xe9\xad\x9a");
        store.setData("bytes", kBytes);
        EXPECT_TRUE(store.synchronize());
    }
    UserDefaults store(path);
    EXPECT_TRUE(store.boolForKey("flag"));
    EXPECT_EQ(store.integerForKey("negative"), -7);
    EXPECT_EQ(store.integerForKey("large"), 5000000000LL);
    EXPECT_EQ(store.floatForKey("volume"), 0.1f);
    std::string text;
    ASSERT_TRUE(store.stringForKey("name", text));
    EXPECT_EQ(text, "Fisher \"<&>\" \xe9\xad\x9a");
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(store.dataForKey("bytes", bytes));
    EXPECT_EQ(bytes, kBytes);
    // Bytes are not text, and text is not bytes.
    EXPECT_FALSE(store.stringForKey("bytes", text));
    EXPECT_FALSE(store.dataForKey("name", bytes));

    store.removeObjectForKey("flag");
    EXPECT_FALSE(store.hasKey("flag"));
    EXPECT_TRUE(store.synchronize());
    EXPECT_FALSE(UserDefaults(path).hasKey("flag"));
}

TEST_F(UserDefaultsTest, ReadsConvertBetweenKinds)
{
    UserDefaults store(file("prefs.plist"));
    store.setBool("bool", true);
    store.setInteger("int", 42);
    store.setFloat("float", 2.75f);
    store.setString("numberText", "-12.9xyz");
    store.setString("yes", "YES");
    store.setString("word", "fish");
    store.setData("bytes", kBytes);

    struct Case {
        const char* key;
        bool asBool;
        int64_t asInteger;
        float asFloat;
        const char* asText; // null: no text
    };
    const Case cases[] = {
        { "bool", true, 1, 1.0f, "1" },
        { "int", true, 42, 42.0f, "42" },
        { "float", true, 2, 2.75f, "2.75" },
        { "numberText", true, -12, -12.9f, "-12.9xyz" },
        { "yes", true, 0, 0.0f, "YES" },
        { "word", false, 0, 0.0f, "fish" },
        { "bytes", false, 0, 0.0f, nullptr },
        { "absent", false, 0, 0.0f, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.boolForKey(c.key), c.asBool);
        EXPECT_EQ(store.integerForKey(c.key), c.asInteger);
        EXPECT_EQ(store.floatForKey(c.key), c.asFloat);
        std::string text;
        EXPECT_EQ(store.stringForKey(c.key, text), c.asText != nullptr);
        if (c.asText) {
            EXPECT_EQ(text, c.asText);
        }
    }
}

TEST_F(UserDefaultsTest, OnlyChangesAreWrittenAndTheFileIsPrivate)
{
    std::string path = file("prefs.plist");
    UserDefaults store(path);
    EXPECT_TRUE(store.synchronize());
    EXPECT_FALSE(std::filesystem::exists(path));

    store.setInteger("count", 1);
    EXPECT_FALSE(std::filesystem::exists(path)) << "setters must not write";
    EXPECT_TRUE(store.synchronize());
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(UserDefaultsTest, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmpty)
{
    std::string path = file("prefs.plist");
    const char garbage[] = "<plist><dict><key>half";
    ASSERT_TRUE(engine2d::FileIO::writeFileAtomically(path, garbage, sizeof garbage - 1));

    testing::internal::CaptureStderr();
    UserDefaults store(path);
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find(path), std::string::npos) << report;
    EXPECT_FALSE(store.hasKey("half"));
    EXPECT_EQ(velorin_test::asideCopies(path).size(), 1u);

    store.setString("fresh", "1");
    EXPECT_TRUE(store.synchronize());
    EXPECT_TRUE(UserDefaults(path).hasKey("fresh"));
}

TEST_F(UserDefaultsTest, FilesPastTheReaderLimitsAreMovedAsideUnread)
{
    std::string path = file("prefs.plist");
    for (bool sparse : { true, false }) {
        SCOPED_TRACE(sparse ? "a sparse file of 2 GiB" : "shared objects expanding exponentially");
        std::string bytes = sparse ? "x" : expandingDictionary();
        ASSERT_TRUE(engine2d::FileIO::writeFileAtomically(path, bytes.data(), bytes.size()));
        if (sparse) {
            ASSERT_EQ(truncate(path.c_str(), off_t(2) << 30), 0);
        }

        testing::internal::CaptureStderr();
        UserDefaults store(path);
        std::string report = testing::internal::GetCapturedStderr();
        std::vector<std::string> copies = velorin_test::asideCopies(path);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_NE(report.find("moved to " + copies[0]), std::string::npos) << report;
        EXPECT_FALSE(store.hasKey("k"));
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(std::filesystem::file_size(copies[0]), sparse ? size_t(2) << 30 : bytes.size());
        std::filesystem::remove(copies[0]);
    }
}

// The preferences hold a few dozen short entries: a file past a store's
// bound is refused unread with one line (and kept aside whole), one at the
// bound is read, and the store is never written past it, so the last file
// written stays one the next launch reads.
TEST_F(UserDefaultsTest, TheFileIsHeldToAStoresBoundWhenReadAndWritten)
{
    const size_t bound = engine2d::StoreFile::kMaxBytes;
    const std::string path = file("prefs.plist");
    // A dictionary of one text, "k", padded to `size` bytes of XML.
    auto listOfSize = [](size_t size) {
        const size_t frame = engine2d::PropertyList::xmlFromLeaves({ { "k", std::string() } }).size();
        return engine2d::PropertyList::xmlFromLeaves({ { "k", std::string(size - frame, 'x') } });
    };
    for (size_t size : { bound, bound + 1 }) {
        SCOPED_TRACE(size);
        const std::string text = listOfSize(size);
        ASSERT_EQ(text.size(), size);
        ASSERT_TRUE(engine2d::FileIO::writeFileAtomically(path, text.data(), text.size()));
        velorin_test::ReportLog log;
        UserDefaults store(path);
        EXPECT_EQ(store.hasKey("k"), size == bound);
        ASSERT_EQ(log.lines().size(), size == bound ? 0u : 1u) << log.text();
        if (size > bound) {
            EXPECT_NE(log.text().find("larger than " + std::to_string(bound) + " bytes"), std::string::npos)
                << log.text();
            std::vector<std::string> copies = velorin_test::asideCopies(path);
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(std::filesystem::file_size(copies[0]), size);
        }
    }

    UserDefaults store(path);
    store.setString("small", "1");
    ASSERT_TRUE(store.synchronize());
    velorin_test::ReportLog log;
    store.setString("k", std::string(bound, 'x'));
    EXPECT_FALSE(store.synchronize());
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    UserDefaults onDisk(path);
    EXPECT_TRUE(onDisk.hasKey("small"));
    EXPECT_FALSE(onDisk.hasKey("k"));
    store.removeObjectForKey("k");
    EXPECT_TRUE(store.synchronize());
}

// A damaged file that cannot be moved aside is never written over: here the
// copy's name would be too long for the folder, while the new file's
// temporary name still fits.
TEST_F(UserDefaultsTest, ADamagedFileThatCannotBeMovedAsideIsNeverWrittenOver)
{
    std::string path = file(std::string(255 - std::string(".tmp-XXXXXX").size(), 'p').c_str());
    const std::string garbage = "<plist><dict><key>half";
    ASSERT_TRUE(engine2d::FileIO::writeFileAtomically(path, garbage.data(), garbage.size()));
    velorin_test::ReportLog log;
    UserDefaults store(path);
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    store.setString("fresh", "1");
    EXPECT_FALSE(store.synchronize());
    EXPECT_EQ(velorin_test::readFile(path), std::vector<unsigned char>(garbage.begin(), garbage.end()));
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
}

// Damage after damage: each file keeps a copy of its own, and only the newest
// few are kept.
TEST_F(UserDefaultsTest, EachDamagedFileKeepsItsOwnCopyUpToABound)
{
    std::string path = file("prefs.plist");
    const size_t bound = engine2d::InputLimits::kMaxDamagedCopies;
    std::vector<std::string> damaged;
    for (size_t i = 0; i < bound + 2; ++i) {
        damaged.push_back("<plist><dict><key>damage " + std::to_string(i));
        ASSERT_TRUE(engine2d::FileIO::writeFileAtomically(path, damaged[i].data(), damaged[i].size()));
        testing::internal::CaptureStderr();
        UserDefaults store(path);
        testing::internal::GetCapturedStderr();
        std::vector<std::string> copies = velorin_test::asideCopies(path);
        ASSERT_EQ(copies.size(), std::min(i + 1, bound)) << "after damage " << i;
        // The copies, oldest first, are the latest damaged files.
        for (size_t k = 0; k < copies.size(); ++k) {
            std::vector<unsigned char> bytes = velorin_test::readFile(copies[k]);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), damaged[i + 1 - copies.size() + k])
                << "after damage " << i;
        }
    }
}

// Something other than a file where the preferences belong (a FIFO that no one
// writes, a folder, a link to itself) is never waited on and never taken for
// no file: it is moved aside with one line and the store starts empty.
TEST_F(UserDefaultsTest, SomethingElseInPlaceOfTheFileIsMovedAsideWithOneLine)
{
    std::string path = file("prefs.plist");
    struct Case {
        const char* name;
        std::function<bool()> plant;
    };
    const Case cases[] = {
        { "a FIFO", [&] { return mkfifo(path.c_str(), 0600) == 0; } },
        { "a folder", [&] { return std::filesystem::create_directory(path); } },
        { "a link to itself", [&] {
             std::filesystem::create_symlink(path, path);
             return std::filesystem::is_symlink(path);
         } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(home.path());
        std::filesystem::create_directories(home.path());
        ASSERT_TRUE(c.plant());
        EXPECT_TRUE(velorin_test::passesInChild([&] {
            velorin_test::ReportLog log;
            UserDefaults store(path);
            store.setString("fresh", "1");
            const bool said = log.lines().size() == 1
                && log.text().find("moved to " + path + ".unreadable-") != std::string::npos;
            return said && velorin_test::asideCopies(path).size() == 1 && store.synchronize()
                && UserDefaults(path).hasKey("fresh");
        }));
    }
}

TEST_F(UserDefaultsTest, TheStandardStoreLivesInPreferencesAndIsWrittenWhenReset)
{
    UserDefaults& store = UserDefaults::standardUserDefaults();
    EXPECT_EQ(store.path(), home.path() + "/Library/Preferences/com.tessimo.velorin.plist");
    store.setInteger("GameInitData", 1);
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(UserDefaults::standardUserDefaults().integerForKey("GameInitData"), 1);
}

// A process killed at any moment of a save never leaves a file that cannot be
// read: the file holds either the values of one save or those of the next.
TEST_F(UserDefaultsTest, AProcessKilledDuringSavesLeavesAReadableFile)
{
    std::string path = file("prefs.plist");
    {
        UserDefaults store(path);
        store.setInteger("first", 0);
        store.setInteger("second", 0);
        ASSERT_TRUE(store.synchronize());
    }
    // Large enough that a write takes a while and a kill lands inside it.
    std::vector<unsigned char> ballast(64 * 1024, 0x5a);
    std::mt19937 random(20261214);
    int64_t lastSeen = 0;
    for (int round = 0; round < 12; ++round) {
        // The child reports each finished save; the kill comes at a random
        // moment after the first, mostly in the middle of a later one.
        int saved[2];
        ASSERT_EQ(pipe(saved), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(saved[0]);
            UserDefaults store(path);
            for (int64_t i = store.integerForKey("first") + 1;; ++i) {
                store.setInteger("first", i);
                store.setData("ballast", ballast);
                store.setInteger("second", i);
                store.synchronize();
                if (write(saved[1], "s", 1) < 0) {
                    _exit(1);
                }
            }
        }
        close(saved[1]);
        char signal = 0;
        ASSERT_EQ(read(saved[0], &signal, 1), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(saved[0]);

        std::vector<unsigned char> bytes;
        ASSERT_TRUE(engine2d::FileIO::readWholeFile(path, "rb", bytes)) << "round " << round;
        engine2d::PropertyList::LeafDictionary leaves;
        ASSERT_TRUE(engine2d::PropertyList::parseLeaves(bytes.data(), bytes.size(), leaves))
            << "round " << round;
        UserDefaults store(path);
        int64_t first = store.integerForKey("first");
        EXPECT_EQ(first, store.integerForKey("second")) << "round " << round;
        EXPECT_GE(first, lastSeen) << "round " << round;
        lastSeen = first;
    }
    EXPECT_GE(lastSeen, 12);

    // What the kills left behind goes at the next start, and only that.
    engine2d::FileIO::removeStaleTemporaries(home.path());
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) {
        EXPECT_EQ(entry.path().filename(), "prefs.plist");
    }
    EXPECT_EQ(UserDefaults(path).integerForKey("first"), lastSeen);
}
