#include "engine2d/support/user_default/CCUserDefault.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/StoreFile.h"
#include "engine2d/support/InputLimits.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

using engine2d::CCUserDefault;

namespace {

class UserDefault : public ::testing::Test {
protected:
    ~UserDefault() override { CCUserDefault::purgeSharedUserDefault(); }

    std::string path() const { return engine2d::CCFileUtils::getWriteablePath() + "UserDefault.xml"; }

    std::string fileText(const std::string& name = "") const
    {
        std::ifstream file(name.empty() ? path() : name, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The latest copy of the damaged file moved aside.
    std::string asideText() const
    {
        std::vector<std::string> copies = velorin_test::asideCopies(path());
        return copies.empty() ? "(no copy)" : fileText(copies.back());
    }

    velorin_test::TempHome home;
};

} // namespace

TEST_F(UserDefault, FirstUseCreatesTheFileWithAnEmptyRoot)
{
    CCUserDefault::sharedUserDefault();
    std::string text = fileText();
    EXPECT_NE(text.find("<?xml version=\"1.0\""), std::string::npos) << text;
    EXPECT_NE(text.find("<userDefaultRoot/>"), std::string::npos) << text;
}

TEST_F(UserDefault, ValuesReachTheFileOnPurgeAndSurviveIt)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("kCurrentFishDataVersion", "1.0");
    store->setStringForKey("kCurrentFishDataVersion", "1.1");
    store->setStringForKey("escaped", "<a & \"b\">");
    EXPECT_EQ(fileText().find("kCurrentFishDataVersion"), std::string::npos);

    CCUserDefault::purgeSharedUserDefault();
    std::string text = fileText();
    size_t first = text.find("<kCurrentFishDataVersion>1.1<");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("<kCurrentFishDataVersion>", first + 1), std::string::npos) << text;

    store = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(store->getStringForKey("kCurrentFishDataVersion", "none"), "1.1");
    EXPECT_EQ(store->getStringForKey("escaped"), "<a & \"b\">");
}

TEST_F(UserDefault, FlushOfTheSharedStoreWritesWithoutAPurge)
{
    CCUserDefault::flushSharedUserDefault();
    CCUserDefault::sharedUserDefault()->setStringForKey("key", "value");
    CCUserDefault::flushSharedUserDefault();
    EXPECT_NE(fileText().find("<key>value</key>"), std::string::npos);
}

TEST_F(UserDefault, MissingKeysGiveTheDefault)
{
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("empty", "");
    store->setStringForKey(nullptr, "ignored");
    EXPECT_EQ(store->getStringForKey("absent", "fallback"), "fallback");
    EXPECT_EQ(store->getStringForKey(nullptr, "fallback"), "fallback");
    EXPECT_EQ(store->getStringForKey("empty", "fallback"), "");
}

TEST_F(UserDefault, DamagedFileKeepsWhatCanBeRead)
{
    const std::string damaged = "<?xml version=\"1.0\"?>\n<userDefaultRoot><a>1</a><b>2</b><c>3";
    std::ofstream(path()) << damaged;
    testing::internal::CaptureStderr();
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    std::string report = testing::internal::GetCapturedStderr();
    EXPECT_EQ(store->getStringForKey("a"), "1");
    EXPECT_EQ(store->getStringForKey("b"), "2");
    // The damaged file is kept aside, and what could be read replaces it.
    EXPECT_NE(report.find("moved to " + path() + ".unreadable-"), std::string::npos) << report;
    EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
    EXPECT_EQ(asideText(), damaged);
    EXPECT_NE(fileText(path()).find("<b>2</b>"), std::string::npos);
    store->setStringForKey("d", "4");
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("d"), "4");
}

// A file that holds no document at all is moved aside, and the store works
// on an empty one from then on.
TEST_F(UserDefault, FileWithoutADocumentIsReplacedByAnEmptyOne)
{
    for (const char* content : { "", "\x01\x02 binary garbage", "<?xml version=\"1.0\"?>\n", "just text" }) {
        SCOPED_TRACE(testing::PrintToString(content));
        std::ofstream(path(), std::ios::trunc) << content;
        testing::internal::CaptureStderr();
        CCUserDefault* store = CCUserDefault::sharedUserDefault();
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_NE(report.find("starting empty"), std::string::npos) << report;
        EXPECT_EQ(asideText(), content);
        EXPECT_EQ(store->getStringForKey("a", "default"), "default");
        store->setStringForKey("a", "1");
        EXPECT_EQ(store->getStringForKey("a", "default"), "1");
        CCUserDefault::purgeSharedUserDefault();
        EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("a", "default"), "1");
        CCUserDefault::purgeSharedUserDefault();
    }
    // Nor is a file too large to read overwritten: it goes aside whole.
    const uintmax_t huge = uintmax_t(65) << 20;
    std::filesystem::resize_file(path(), huge); // sparse: costs no disk
    testing::internal::CaptureStderr();
    CCUserDefault::sharedUserDefault()->setStringForKey("a", "2");
    testing::internal::GetCapturedStderr();
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(std::filesystem::file_size(velorin_test::asideCopies(path()).back()), huge);
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("a"), "2");
}

// Any key and any value come back byte for byte, whatever precedes or
// follows them; plain keys keep the element form older readers know.
TEST_F(UserDefault, AnyKeyAndValueSurviveTheFile)
{
    const std::pair<std::string, std::string> entries[] = {
        { "1digitFirst", "one" },
        { "kCurrentFishDataVersion", "3" },
        { "with space", "two words" },
        { "", "empty key" },
        { "a:b", "colon" },
        { "\xe9\xad\x9a", "fish" },
        { "userDefaultEntry", "a plain name too" },
        { "controls", "tab\there\r\nnew line\x01\x1f" },
        { "nul", std::string("a\0b", 3) },
        { "bytes", "\xff\xfe not UTF-8 \xc0\x80" },
        { "percent", "100% and %41" },
        { "spaces", "  both ends  " },
        { "markup", "<a & \"b\"> ]]>" },
        { "empty", "" },
        { "key\x01with control", "v" },
        { "last", "still here" },
    };
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    for (const auto& [key, value] : entries) {
        store->setStringForKey(key.c_str(), value);
    }
    for (int round = 0; round < 2; ++round) {
        CCUserDefault::purgeSharedUserDefault();
        testing::internal::CaptureStderr();
        store = CCUserDefault::sharedUserDefault();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "round " << round;
        for (const auto& [key, value] : entries) {
            EXPECT_EQ(store->getStringForKey(key.c_str(), "absent"), value) << testing::PrintToString(key);
        }
    }
    std::string text = fileText();
    EXPECT_NE(text.find("<kCurrentFishDataVersion>3</kCurrentFishDataVersion>"), std::string::npos) << text;
    EXPECT_NE(text.find("<last>still here</last>"), std::string::npos) << text;

    // A value that changes form keeps its place among the keys.
    store->setStringForKey("kCurrentFishDataVersion", "\x02");
    store->setStringForKey("kCurrentFishDataVersion", "4");
    CCUserDefault::purgeSharedUserDefault();
    text = fileText();
    EXPECT_LT(text.find("1digitFirst"), text.find("<kCurrentFishDataVersion>4<"));
    EXPECT_LT(text.find("<kCurrentFishDataVersion>4<"), text.find("two words"));
}

// A file that names a key no XML reader accepts (written by an older build)
// loses nothing: the original is kept aside for the values after it.
TEST_F(UserDefault, FileWithAnInvalidElementNameIsKeptAside)
{
    const std::string old = "<?xml version=\"1.0\"?>\n<userDefaultRoot>"
                            "<a>1</a><1digitFirst>x</1digitFirst><b>2</b></userDefaultRoot>\n";
    std::ofstream(path()) << old;
    testing::internal::CaptureStderr();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("a"), "1");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(asideText(), old);
}

// A second damaged file does not replace the copy kept of the first.
TEST_F(UserDefault, EachDamagedFileKeepsItsOwnCopy)
{
    const std::string damaged[] = { "<userDefaultRoot><a>1</a", "<userDefaultRoot><b>2</b" };
    for (const std::string& text : damaged) {
        std::ofstream(path(), std::ios::trunc) << text;
        testing::internal::CaptureStderr();
        CCUserDefault::sharedUserDefault();
        testing::internal::GetCapturedStderr();
        CCUserDefault::purgeSharedUserDefault();
    }
    std::vector<std::string> copies = velorin_test::asideCopies(path());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(fileText(copies[0]), damaged[0]);
    EXPECT_EQ(fileText(copies[1]), damaged[1]);
}

// A FIFO where the file belongs is not waited on, on first use or at the
// flush when the store ends, and a link to itself is not taken for no file:
// each goes aside with one line and a real file takes its place.
TEST_F(UserDefault, SomethingElseInPlaceOfTheFileIsMovedAsideWithOneLine)
{
    CCUserDefault::sharedUserDefault();
    CCUserDefault::purgeSharedUserDefault();
    for (bool fifo : { true, false }) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to itself");
        std::filesystem::remove(path());
        for (const std::string& copy : velorin_test::asideCopies(path())) {
            std::filesystem::remove(copy);
        }
        if (fifo) {
            ASSERT_EQ(mkfifo(path().c_str(), 0600), 0);
        } else {
            std::filesystem::create_symlink(path(), path());
        }
        EXPECT_TRUE(velorin_test::passesInChild([&] {
            testing::internal::CaptureStderr();
            CCUserDefault::sharedUserDefault()->setStringForKey("a", "1");
            CCUserDefault::purgeSharedUserDefault();
            std::string report = testing::internal::GetCapturedStderr();
            return std::count(report.begin(), report.end(), '\n') == 1
                && report.find("moved to " + path() + ".unreadable-") != std::string::npos
                && std::filesystem::is_regular_file(path()) && fileText().find("<a>1</a>") != std::string::npos
                && velorin_test::asideCopies(path()).size() == 1;
        }));
    }
}

// Where the file cannot be made at first (a full disk, a missing folder), the
// store still takes values, flush says it failed, and a later flush writes
// them once the file can be made.
TEST_F(UserDefault, StoreWorksBeforeTheFileCanBeMade)
{
    std::string library = home.path() + "/Library";
    std::ofstream(library) << "a file where the folder should be";
    testing::internal::CaptureStderr();
    CCUserDefault* store = CCUserDefault::sharedUserDefault();
    store->setStringForKey("kCurrentFishDataVersion", "5");
    EXPECT_EQ(store->getStringForKey("kCurrentFishDataVersion"), "5");
    EXPECT_FALSE(store->flush());
    EXPECT_FALSE(CCUserDefault::flushSharedUserDefault());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write"), std::string::npos);

    std::filesystem::remove(library);
    std::filesystem::create_directory(library);
    EXPECT_TRUE(store->flush());
    EXPECT_NE(fileText().find("<kCurrentFishDataVersion>5<"), std::string::npos);
}

// The store is held to the bounds of every store read at launch: its bytes
// and its elements, counted as the parser makes them. A file past either is
// refused whole with one line: kept aside as it was, and replaced by an empty
// store. One at the bounds is read.
TEST_F(UserDefault, AFilePastTheStoreBoundsIsRefusedWithOneLine)
{
    // A document of `elements` elements, the root included, padded with
    // layout to `bytes` bytes when that is larger.
    auto document = [](size_t elements, size_t bytes = 0) {
        std::string text = "<?xml version=\"1.0\"?>\n<userDefaultRoot><a>1</a>";
        for (size_t i = 2; i < elements; ++i) {
            text += "<e/>";
        }
        const std::string end = "</userDefaultRoot>\n";
        if (text.size() + end.size() < bytes) {
            text.append(bytes - text.size() - end.size(), ' ');
        }
        return text + end;
    };
    const size_t elements = engine2d::InputLimits::kMaxItems;
    const size_t bytes = engine2d::StoreFile::kMaxBytes;
    struct Case {
        const char* name;
        std::string text;
        // The line's reason; empty when the file is read.
        std::string refusal;
    };
    const Case cases[] = {
        { "at the element cap", document(elements), "" },
        { "one element past the cap", document(elements + 1),
            "holds more than " + std::to_string(elements) + " elements" },
        { "at the size bound", document(2, bytes), "" },
        { "one byte past the size bound", document(2, bytes + 1), "is larger than " + std::to_string(bytes) + " bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path());
        for (const std::string& copy : velorin_test::asideCopies(path())) {
            std::filesystem::remove(copy);
        }
        std::ofstream(path(), std::ios::binary) << c.text;
        testing::internal::CaptureStderr();
        CCUserDefault* store = CCUserDefault::sharedUserDefault();
        std::string report = testing::internal::GetCapturedStderr();
        EXPECT_EQ(store->getStringForKey("a", "default"), c.refusal.empty() ? "1" : "default");
        if (c.refusal.empty()) {
            EXPECT_EQ(report, "");
            // Written back a few bytes longer, the file at the size bound is
            // not written: said, and left as it was.
            const bool atSizeBound = c.text.size() == bytes;
            testing::internal::CaptureStderr();
            CCUserDefault::purgeSharedUserDefault();
            report = testing::internal::GetCapturedStderr();
            EXPECT_EQ(report, atSizeBound ? "velorin: cannot write " + path() + ": it would pass its bound\n" : "");
            if (atSizeBound) {
                EXPECT_EQ(fileText(), c.text) << "left as it was";
            }
            continue;
        }
        EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 1) << report;
        EXPECT_NE(report.find(c.refusal), std::string::npos) << report;
        EXPECT_NE(report.find("starting empty"), std::string::npos) << report;
        EXPECT_EQ(asideText(), c.text) << "kept aside whole";
        store->setStringForKey("b", "2");
        CCUserDefault::purgeSharedUserDefault();
        EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("b"), "2");
        CCUserDefault::purgeSharedUserDefault();
    }
}
