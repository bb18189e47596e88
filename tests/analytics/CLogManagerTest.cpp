/*
 * Exercises the log manager: it keeps records per kind in a current file, rotates a file once it
 * passes the configured size, and hands ready files to background uploads. Each test applies
 * settings through configure and passes them with the fixture identity to CLogManager::Init. It
 * then adds records with AddLog or AddUserLog and watches the files on disk, the fixture server's
 * recorded uploads and UploadList. Writes to disk are throttled, so tests advance the clock or
 * call Flush before reading a file back. Uploads run in the background, so WaitForUpload comes
 * before checking what the server received.
 */
#include "analytics/CLogManager.h"
#include "analytics/CLocalSettingManager.h"
#include "tests/analytics/StatisticsTestBase.h"

#include <filesystem>
#include <set>

namespace {

using velorin_test::Reply;
using velorin_test::ReportLog;
using velorin_test::StatisticsEndpoints;
namespace fs = std::filesystem;

using Records = std::vector<std::pair<std::string, std::string>>;

// Drops each record's name and keeps its text, in order.
std::vector<std::string> textsOf(const Records& records)
{
    std::vector<std::string> texts;
    for (const auto& record : records) {
        texts.push_back(record.second);
    }
    return texts;
}

class LogManagerTest : public velorin_test::StatisticsTest {
protected:
    // Settings with the given document applied over the defaults.
    void configure(const std::string& document)
    {
        // Init resets the shared settings to the defaults first, so each configure starts over
        // rather than stacking on the previous document.
        settings.Init(nullptr, &identity);
        ASSERT_TRUE(settings.Apply(document.c_str()));
    }

    std::string folder() const { return CFileManager().FolderPath(); }

    // The record texts of a kind's current file, in the file's (name) order.
    std::vector<std::string> currentRecords(const CLogManager& logs, int kind)
    {
        // CurrentFile gives a name and FullPath joins it to the folder; a file that is absent or
        // empty reads as no records.
        std::string text = velorin_test::fileText(logs.FileManager().FullPath(logs.CurrentFile(kind)));
        if (text.empty()) {
            return {};
        }
        auto records = StatisticsEndpoints::readLogFile(text);
        EXPECT_TRUE(records) << text;
        return records ? textsOf(*records) : std::vector<std::string>();
    }

    std::vector<std::string> uploadedRecords(std::size_t index)
    {
        auto uploads = statistics.uploads();
        // An index past the uploads received fails the test and yields no records.
        EXPECT_GT(uploads.size(), index);
        if (uploads.size() <= index) {
            return {};
        }
        // decoded is false when the server could not decode the upload; the raw file text is
        // printed to help diagnose it.
        EXPECT_TRUE(uploads[index].decoded) << uploads[index].fileText;
        return textsOf(uploads[index].records);
    }

    CLocalSettingManager settings;
};

TEST_F(LogManagerTest, RecordsWrittenAtMostEveryTwoSecondsAndFlushed)
{
    configure("{}");
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    // For each kind, the first record is written at once. The second, one second later, stays in
    // memory until Flush. Flush's write restarts the two-second throttle, so the third, a second
    // later, waits, and the fourth, two seconds after that write, brings both out. Each later
    // kind's first record reaches the file at once, though it falls in the same second as the
    // previous kind's last write.
    for (int kind = 0; kind < CLogManager::kKindCount; ++kind) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(currentRecords(logs, kind), std::vector<std::string>());
        EXPECT_EQ(logs.AddLog("{\"n\":1}", kind), 1);
        EXPECT_EQ(currentRecords(logs, kind), std::vector<std::string>({ "{\"n\":1}" }));
        advance(1);
        EXPECT_EQ(logs.AddLog("{\"n\":2}", kind), 1);
        EXPECT_EQ(currentRecords(logs, kind), std::vector<std::string>({ "{\"n\":1}" })) << "kept in memory";
        logs.Flush();
        EXPECT_EQ(currentRecords(logs, kind), std::vector<std::string>({ "{\"n\":1}", "{\"n\":2}" }));
        advance(1);
        EXPECT_EQ(logs.AddLog("{\"n\":3}", kind), 1);
        EXPECT_EQ(currentRecords(logs, kind), std::vector<std::string>({ "{\"n\":1}", "{\"n\":2}" }))
            << "a second after the flush's write";
        advance(1);
        EXPECT_EQ(logs.AddLog("{\"n\":4}", kind), 1);
        EXPECT_EQ(currentRecords(logs, kind),
            std::vector<std::string>({ "{\"n\":1}", "{\"n\":2}", "{\"n\":3}", "{\"n\":4}" }))
            << "two seconds after the last write";
    }
}

TEST_F(LogManagerTest, RecordsRefused)
{
    configure(R"({"EnableUserLog":0})");
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    // With EnableUserLog 0, user and mass records are refused and session records still go
    // through. Empty or null text and kinds 3 and -1 are refused as well, each returning 0.
    struct Case {
        const char* text;
        int kind;
        int kept;
    } cases[] = {
        { "{}", CLogManager::kUserLog, 0 },
        { "{}", CLogManager::kMassLog, 0 },
        { "{}", CLogManager::kSessionLog, 1 },
        { "", CLogManager::kSessionLog, 0 },
        { nullptr, CLogManager::kSessionLog, 0 },
        { "{}", 3, 0 },
        { "{}", -1, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logs.AddLog(c.text, c.kind), c.kept) << (c.text ? c.text : "null") << " kind " << c.kind;
    }
    // AddUserLog is refused the same way a user-kind AddLog is.
    EXPECT_EQ(logs.AddUserLog("{}"), 0);
}

TEST_F(LogManagerTest, RecordNamesNeverCollide)
{
    configure("{}");
    std::set<std::string> expected;
    {
        CLogManager logs;
        ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
        // Two hundred records land in one second. Leaving the scope without Flush must still write
        // those held in memory, or the count below falls short.
        for (int i = 0; i < 200; ++i) {
            std::string text = "{\"i\":" + std::to_string(i) + "}";
            expected.insert(text);
            logs.AddUserLog(text.c_str());
        }
    }
    // The next start in the same second continues the same file.
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    logs.AddUserLog("{\"i\":\"again\"}");
    expected.insert("{\"i\":\"again\"}");
    logs.Flush();
    std::vector<std::string> records = currentRecords(logs, CLogManager::kUserLog);
    // A second manager in that same second continues the file. Checking both the count and the set
    // of texts catches any record lost to a reused record name.
    EXPECT_EQ(records.size(), 201u);
    EXPECT_EQ(std::set<std::string>(records.begin(), records.end()), expected);
}

TEST_F(LogManagerTest, FileRotatedBySizeAndUploaded)
{
    configure(R"({"LogFileSize":300})");
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    std::string first = logs.CurrentFile(CLogManager::kUserLog);
    std::vector<std::string> added;
    // A size of 300 rotates the user file after a few records. Adding one every two seconds writes
    // each at once, and the loop stops when CurrentFile changes. The record that triggered
    // rotation is in the first file, since the uploaded records equal every record added.
    for (int i = 0; logs.CurrentFile(CLogManager::kUserLog) == first; ++i) {
        ASSERT_LT(i, 50) << "the file never rotated";
        advance(2);
        added.push_back("{\"event\":\"catch\",\"fish\":" + std::to_string(i) + "}");
        ASSERT_EQ(logs.AddUserLog(added.back().c_str()), 1);
    }
    logs.WaitForUpload();
    EXPECT_EQ(uploadedRecords(0), added);
    // After a successful upload the rotated file is deleted and dropped from UploadList, and a new
    // current file exists.
    EXPECT_FALSE(fs::exists(folder() + first)) << "deleted once the server took it";
    EXPECT_TRUE(logs.UploadList().empty());
    EXPECT_TRUE(fs::exists(folder() + logs.CurrentFile(CLogManager::kUserLog)));
}

TEST_F(LogManagerTest, FileRotatedInTheSecondItWasStartedKeepsItsRecords)
{
    // Sizes of 10 rotate on the first record, and a 503 refuses the user log upload, so the
    // rotated file stays on disk. The new current file starts in the same second yet must get
    // another name, leaving the first file holding its one record.
    configure(R"({"LogFileSize":10,"AGDLogFileSize":10})");
    statistics.answer("liberty", [] {
        Reply reply;
        reply.status = 503;
        return reply;
    }());
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    ReportLog log;
    std::string first = logs.CurrentFile(CLogManager::kUserLog);
    ASSERT_EQ(logs.AddUserLog("{\"event\":\"large enough to rotate\"}"), 1);
    logs.WaitForUpload();
    ASSERT_NE(logs.CurrentFile(CLogManager::kUserLog), first);
    std::string kept = velorin_test::fileText(folder() + first);
    auto records = StatisticsEndpoints::readLogFile(kept);
    ASSERT_TRUE(records) << kept;
    EXPECT_EQ(textsOf(*records), std::vector<std::string>({ "{\"event\":\"large enough to rotate\"}" }));
}

TEST_F(LogManagerTest, FailedUploadKeptAndRetried)
{
    // AGDLogFileSize 200 sets the size at which the session log rotates here. The session action
    // answers 500 with an HTML page, so the first upload fails with one report line. The file
    // stays on disk and is listed in UploadList by its full path.
    configure(R"({"AGDLogFileSize":200})");
    Reply refused;
    refused.status = 500;
    refused.body = "<html>busy</html>";
    refused.contentType = "text/html";
    statistics.answer("session", refused);
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    std::string first = logs.CurrentFile(CLogManager::kSessionLog);
    std::vector<std::string> added;
    {
        ReportLog log;
        while (logs.CurrentFile(CLogManager::kSessionLog) == first) {
            ASSERT_LT(added.size(), 50u);
            advance(2);
            added.push_back("{\"session\":" + std::to_string(added.size()) + "}");
            logs.AddLog(added.back().c_str(), CLogManager::kSessionLog);
        }
        logs.WaitForUpload();
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
    EXPECT_TRUE(fs::exists(folder() + first));
    EXPECT_EQ(logs.UploadList(), std::vector<std::string>({ folder() + first }));

    statistics.answer("session", [] {
        Reply ok;
        ok.body = R"({"status":"ok"})";
        return ok;
    }());
    // Once the server answers ok, StartUpload sends the kept file again under action session and
    // deletes it.
    ASSERT_TRUE(logs.StartUpload());
    logs.WaitForUpload();
    auto uploads = statistics.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[1].action, "session");
    EXPECT_EQ(uploadedRecords(1), added) << "the same file sent again";
    EXPECT_FALSE(fs::exists(folder() + first));
    EXPECT_TRUE(logs.UploadList().empty());
}

TEST_F(LogManagerTest, ReadyFilesHandedOnAtStart)
{
    configure("{}");
    std::time_t started = now;
    std::string userFile;
    {
        CLogManager logs;
        ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
        // One record per kind is written at once; then the manager ends.
        logs.AddLog("{\"user\":1}", CLogManager::kUserLog);
        logs.AddLog("{\"session\":1}", CLogManager::kSessionLog);
        logs.AddLog("{\"mass\":1}", CLogManager::kMassLog);
        userFile = logs.CurrentFile(CLogManager::kUserLog);
    }
    // An old, empty user log sorts before the current one.
    std::string oldEmpty = "Log" + std::to_string(started - 100000) + ".apl";
    velorin_test::writeText(folder() + oldEmpty, "");

    // Past the session and mass logs' forced-upload age, within the user log's.
    advance(3601);
    // The advance of 3601 is one second past the AGDForceUp default of 3600 and within the ForceUp
    // default of 10800. On this start the session file goes out first and the mass file second.
    // The empty old file is deleted without an upload, and the user file stays current and takes
    // the next record.
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    logs.WaitForUpload();
    auto uploads = statistics.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].action, "session");
    EXPECT_EQ(textsOf(uploads[0].records), std::vector<std::string>({ "{\"session\":1}" }));
    EXPECT_TRUE(uploads[1].mass);
    EXPECT_EQ(textsOf(uploads[1].records), std::vector<std::string>({ "{\"mass\":1}" }));
    EXPECT_FALSE(fs::exists(folder() + oldEmpty)) << "an empty ready file is deleted";

    EXPECT_EQ(logs.CurrentFile(CLogManager::kUserLog), userFile) << "the user log goes on";
    logs.AddUserLog("{\"user\":2}");
    logs.Flush();
    EXPECT_EQ(currentRecords(logs, CLogManager::kUserLog), std::vector<std::string>({ "{\"user\":1}", "{\"user\":2}" }));
    EXPECT_NE(logs.CurrentFile(CLogManager::kSessionLog), "");
    // The session log got a fresh, empty current file in place of the uploaded one.
    EXPECT_EQ(currentRecords(logs, CLogManager::kSessionLog), std::vector<std::string>());
}

TEST_F(LogManagerTest, UploadWindow)
{
    using velorin_test::localTime;
    // Only the time of day of the bounds counts.
    std::time_t nine = localTime(2026, 3, 1, 9, 0, 0), six = localTime(2026, 5, 20, 18, 0, 0);
    std::time_t ten = localTime(2026, 3, 1, 22, 0, 0), two = localTime(2026, 3, 2, 2, 0, 0);
    // Both bounds are inclusive, and the bounds here are on different days. Zero bounds mean no
    // window, so EnableLogUploading alone decides. An end whose timestamp is earlier than the
    // start is also no window. Bounds from 22:00 to 2:00 the next day wrap midnight: late and
    // early hours are open and midday is closed.
    struct Case {
        const char* name;
        std::time_t start, end;
        int enabled;
        int hour, minute, second;
        bool open;
    } cases[] = {
        { "no window, any time", 0, 0, 1, 3, 0, 0, true },
        { "no window, uploads off", 0, 0, 0, 12, 0, 0, false },
        { "a second before the start", nine, six, 1, 8, 59, 59, false },
        { "at the start", nine, six, 1, 9, 0, 0, true },
        { "at the end", nine, six, 1, 18, 0, 0, true },
        { "a second after the end", nine, six, 1, 18, 0, 1, false },
        { "end before start: no window", six, nine, 1, 3, 0, 0, true },
        { "across midnight, late", ten, two, 1, 23, 0, 0, true },
        { "across midnight, early", ten, two, 1, 1, 59, 59, true },
        { "across midnight, midday", ten, two, 1, 12, 0, 0, false },
    };
    configure("{}");
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IsUploadWindowOpen reads the bounds from the shared settings on each call, so
        // reconfiguring between cases needs no new manager.
        configure("{\"UploadStartTime\":" + std::to_string(c.start) + ",\"UploadEndTime\":" + std::to_string(c.end)
            + ",\"EnableLogUploading\":" + std::to_string(c.enabled) + "}");
        EXPECT_EQ(logs.IsUploadWindowOpen(localTime(kYear, kMonth, kDay, c.hour, c.minute, c.second)), c.open);
    }
}

TEST_F(LogManagerTest, NoUploadOutsideTheWindow)
{
    // The window runs for an hour from 13:00 on the fixture's day.
    std::time_t start = velorin_test::localTime(kYear, kMonth, kDay, 13, 0, 0);
    configure(R"({"LogFileSize":10,"UploadStartTime":)" + std::to_string(start)
        + R"(,"UploadEndTime":)" + std::to_string(start + 3600) + "}");
    CLogManager logs;
    ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
    // Size 10 rotates the file at once, but the current time lies outside the window, so no upload
    // starts and the file waits in UploadList.
    logs.AddUserLog("{\"event\":\"rotates at once\"}");
    EXPECT_FALSE(logs.IsBusy());
    EXPECT_EQ(logs.UploadList().size(), 1u);
    // With the clock at the window's start, StartUpload sends the waiting file.
    setClock(start);
    ASSERT_TRUE(logs.StartUpload());
    logs.WaitForUpload();
    EXPECT_EQ(statistics.uploads().size(), 1u);
    EXPECT_TRUE(logs.UploadList().empty());
}

TEST_F(LogManagerTest, HostileCurrentFileMovedAside)
{
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        { "not JSON", "garbage" },
        { "binary", std::string("\x00\xff\x10{", 4) },
        { "truncated", "{\"1_0\":\"ab" },
        { "an array", "[\"a\",\"b\"]" },
        { "a record that is no text", "{\"1_0\":5}" },
        { "nested too deep", std::string(5000, '[') },
    };
    configure("{}");
    // Each case plants a damaged file named like a log file of the present second; advancing 10
    // seconds gives each case a new name. Init must report one line and set the file aside under a
    // .unreadable- name with its bytes intact. It then starts a fresh current file that takes new
    // records.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        advance(10);
        std::string name = "Log" + std::to_string(now) + ".apl";
        fs::create_directories(folder());
        velorin_test::writeText(folder() + name, c.text);
        ReportLog log;
        CLogManager logs;
        ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
        bool keptAside = false;
        for (const auto& entry : fs::directory_iterator(folder())) {
            std::string file = entry.path().filename().string();
            keptAside |= file.starts_with(name + ".unreadable-") && velorin_test::fileText(entry.path()) == c.text;
        }
        EXPECT_TRUE(keptAside) << "the damaged file is kept for a look";
        EXPECT_EQ(logs.AddUserLog("{\"after\":1}"), 1);
        EXPECT_EQ(currentRecords(logs, CLogManager::kUserLog), std::vector<std::string>({ "{\"after\":1}" }));
        // Removing the fresh file keeps it from standing beside the next case's planted file.
        fs::remove(folder() + logs.CurrentFile(CLogManager::kUserLog));
    }
}

TEST_F(LogManagerTest, FolderThatCannotBeMadeFailsInit)
{
    configure("{}");
    fs::create_directories(fs::path(folder()).parent_path().parent_path());
    // A plain file sits where a directory on the log folder's path must go, so the folder cannot
    // be made; Init must fail and report it.
    velorin_test::writeText(fs::path(folder()).parent_path().string(), "a file where the folder goes");
    ReportLog log;
    CLogManager logs;
    EXPECT_FALSE(logs.Init(&identity, &settings, nullptr));
    EXPECT_FALSE(log.lines().empty());
}

TEST_F(LogManagerTest, HeldServerNeverDelaysTheEnd)
{
    configure(R"({"LogFileSize":10})");
    // Size 10 rotates at the first record, and with the request held the upload is still running,
    // so IsBusy is true; the rotated file must outlast the ended upload.
    server.hold(StatisticsEndpoints::kPath);
    std::string first;
    {
        CLogManager logs;
        ASSERT_TRUE(logs.Init(&identity, &settings, nullptr));
        first = logs.CurrentFile(CLogManager::kUserLog);
        logs.AddUserLog("{\"event\":\"rotates at once\"}");
        EXPECT_TRUE(logs.IsBusy());
        ASSERT_TRUE(server.waitForRequests(1));
        // Leaving the scope ends the upload while the server still holds its
        // reply: were the request waited for, this would never return.
    }
    EXPECT_TRUE(fs::exists(folder() + first)) << "kept for the next start";
    server.release(StatisticsEndpoints::kPath);
}

} // namespace
