// The carousel's record of the day's failed downloads, against real files
// in a temporary home: what is planted in its place is read as empty with
// one line and replaced at the next failure; an earlier day's record counts
// for nothing; the record keeps only its latest files; a launch holds the
// day's counts whatever becomes of the file.
#include "sdk/carousel/AdDownloadFailures.h"

#include "engine2d/platform/Digest.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

class AdDownloadFailuresTest : public ::testing::Test {
protected:
    AdDownloadFailuresTest() { AdDownloadFailures::setNow(kNoon); }
    ~AdDownloadFailuresTest() override { AdDownloadFailures::setNow(0); }

    static constexpr std::time_t kNoon = 1'800'000'000; // 08:00 UTC: an hour on is the same day in every zone
    velorin_test::TempHome home;
};

TEST_F(AdDownloadFailuresTest, APlantedRecordIsReadAsEmptyWithOneLineAndReplaced)
{
    const std::string record = AdDownloadFailures::path();
    const std::string url = "https://ads.example.com/a.mp4";
    struct Case {
        const char* name;
        std::function<void()> plant;
        bool replaced; // the next failure's write takes its place
    };
    const Case cases[] = {
        { "too large",
            [&] { std::ofstream(record) << std::string(AdDownloadFailures::kMaxRecordBytes + 1, 'x'); },
            true },
        { "text", [&] { std::ofstream(record) << "day 2027\nnot a digest\n"; }, true },
        { "a link to itself", [&] { fs::create_symlink(record, record); }, true },
        { "a FIFO", [&] { ASSERT_EQ(mkfifo(record.c_str(), 0600), 0); }, true },
        { "a folder", [&] { fs::create_directories(record + "/inside"); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case a launch that finds the record planted.
        AdDownloadFailures::forgetLaunch();
        fs::remove_all(fs::path(record).parent_path());
        fs::create_directories(fs::path(record).parent_path());
        c.plant();
        velorin_test::ReportLog log;
        AdDownloadFailures failures;
        EXPECT_FALSE(failures.contains(url));
        failures.add(url);
        AdDownloadFailures::forgetLaunch();
        EXPECT_EQ(AdDownloadFailures().contains(url), c.replaced) << "the next launch reads what was written";
        // One line for the planted record; where it cannot be written
        // over, one line for that and one more for the next launch's read.
        EXPECT_EQ(log.lines().size(), c.replaced ? 1u : 3u) << log.text();
        EXPECT_NE(log.text().find(record), std::string::npos) << log.text();
    }
}

TEST_F(AdDownloadFailuresTest, TheRecordCountsForItsDayAndKeepsItsLatestFiles)
{
    const auto url = [](std::size_t n) { return "https://ads.example.com/" + std::to_string(n) + ".mp4"; };
    // Today's record, written as the carousel writes it, two files too long.
    const std::size_t written = AdDownloadFailures::kMaxFiles + 2;
    {
        AdDownloadFailures first;
        first.add(url(0));
    }
    std::string text;
    {
        std::ifstream record(AdDownloadFailures::path());
        std::getline(record, text);
    }
    text += "\n";
    for (std::size_t n = 0; n < written; ++n) {
        text += engine2d::Digest::hex(engine2d::Digest::Kind::SHA256, url(n)) + "\n";
    }
    std::ofstream(AdDownloadFailures::path(), std::ios::trunc) << text;

    velorin_test::ReportLog log;
    AdDownloadFailures::setNow(kNoon + 3600);
    AdDownloadFailures::forgetLaunch(); // a later launch finds the record as written above
    AdDownloadFailures failures;
    EXPECT_FALSE(failures.contains(url(1))) << "the oldest go first";
    EXPECT_TRUE(failures.contains(url(2)));
    EXPECT_TRUE(failures.contains(url(written - 1)));
    failures.add(url(written));
    AdDownloadFailures later;
    EXPECT_FALSE(later.contains(url(2)));
    EXPECT_TRUE(later.contains(url(3)));
    EXPECT_TRUE(later.contains(url(written)));
    EXPECT_FALSE(later.contains("https://ads.example.com/other.mp4"));
    std::ifstream record(AdDownloadFailures::path());
    const std::string kept((std::istreambuf_iterator<char>(record)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept.find("ads.example.com"), std::string::npos) << "no URL is stored in clear";

    AdDownloadFailures::setNow(kNoon + 24 * 3600);
    EXPECT_FALSE(later.contains(url(3))) << "a record read yesterday counts no more";
    EXPECT_FALSE(AdDownloadFailures().contains(url(3)));
    EXPECT_TRUE(log.lines().empty()) << log.text();
}

// Read once, the day's counts stay with the launch: a record removed,
// damaged or put out of reach takes nothing from them, and every reader of
// the launch sees what the others added. One that cannot be written says so
// in one line, and the launch records (so the carousel fetches) no more.
TEST_F(AdDownloadFailuresTest, TheLaunchHoldsTheDaysCountsWhateverBecomesOfTheFile)
{
    const std::string record = AdDownloadFailures::path();
    const std::string url = "https://ads.example.com/a.mp4";
    struct Case {
        const char* name;
        std::function<void()> plant;
        bool writable;
    };
    const Case cases[] = {
        { "removed", [&] { fs::remove(record); }, true },
        { "damaged", [&] { std::ofstream(record, std::ios::trunc) << "day 2027\nnot a digest\n"; }, true },
        { "a folder in its place",
            [&] {
                fs::remove(record);
                fs::create_directories(record + "/inside");
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdDownloadFailures::forgetLaunch();
        fs::remove_all(fs::path(record).parent_path());
        velorin_test::ReportLog log;
        AdDownloadFailures first;
        ASSERT_TRUE(first.canRecord());
        first.addBytes(1000);
        first.add(url);
        c.plant();
        AdDownloadFailures second;
        EXPECT_EQ(second.bytesToday(), 1000u);
        EXPECT_TRUE(second.contains(url));
        second.addBytes(500);
        EXPECT_EQ(first.bytesToday(), 1500u);
        EXPECT_EQ(second.canRecord(), c.writable);
        EXPECT_EQ(log.lines().size(), c.writable ? 0u : 1u) << log.text();
        if (c.writable) {
            AdDownloadFailures::forgetLaunch();
            EXPECT_EQ(AdDownloadFailures().bytesToday(), 1500u) << "the next launch reads what was written";
        }
    }
}

} // namespace
