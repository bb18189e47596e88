/*
 * Checks the local settings store against the statistics server's formats. It covers the codec
 * routines against known answers, the defaults Init starts from, and reading and writing the
 * enciphered settings file. It also covers the cellular quota window and fetching settings from
 * the server. Each settings test builds a CLocalSettingManager, calls Init with the fixture
 * identity, then drives Apply, Save, Refresh or StartRefresh. Results are read back through the
 * getters, through the file decoded with the server-side codec, or through the queries the fixture
 * server recorded, and a ReportLog counts report lines while it lives.
 */
#include "analytics/CLocalSettingManager.h"
#include "analytics/CFileManager.h"
#include "analytics/CipherRoutines.h"
#include "tests/analytics/StatisticsTestBase.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/ServerFormats.h"

#include <filesystem>
#include <map>

namespace {

using velorin_test::Reply;
using velorin_test::ReportLog;
using velorin_test::StatisticsEndpoints;
namespace known = velorin_test::known;
namespace server = velorin_test::server;

// The settings the server keeps in the fixture, flat, by key.
std::map<std::string, std::string> members(const std::string& json)
{
    // The guard keeps an unreadable document from being dereferenced; the test has already failed,
    // and the caller then compares against an empty map.
    std::map<std::string, std::string> out;
    auto flat = StatisticsEndpoints::readFlatObject(json);
    EXPECT_TRUE(flat) << json;
    if (flat) {
        out.insert(flat->begin(), flat->end());
    }
    return out;
}

// Each codec is checked from two sides: the server-side encoder must give the known encoded form,
// and SwapAdjacentChars, which edits a buffer in place and so is run on a copy, must agree with
// it. The settings file is checked both ways, text to hex bytes and hex bytes back to text.
TEST(StatisticsCodecs, KnownAnswers)
{
    for (const auto& pair : known::kSwap) {
        EXPECT_EQ(StatisticsEndpoints::swapAdjacent(pair.plain), pair.encoded) << pair.plain;
        std::string text = pair.plain;
        SwapAdjacentChars(text.data());
        EXPECT_EQ(text, pair.encoded) << pair.plain;
    }
    for (const auto& pair : known::kSettingsData) {
        EXPECT_EQ(StatisticsEndpoints::settingsData(pair.plain), pair.encoded) << pair.plain;
    }
    for (const auto& file : known::kSettingsFile) {
        EXPECT_EQ(server::hexFromBytes(StatisticsEndpoints::settingsFile(file.plain)), file.hex) << file.plain;
        EXPECT_EQ(StatisticsEndpoints::settingsText(server::bytesFromHex(file.hex)), file.plain);
    }
}

// Settings live in the folder CFileManager reports, under CLocalSettingManager::kFileName;
// writeSettingsFile makes that folder first so a test can plant a file before Init reads it.
class SettingsTest : public velorin_test::StatisticsTest {
protected:
    std::string folder() const { return CFileManager().FolderPath(); }
    std::string filePath() const { return folder() + CLocalSettingManager::kFileName; }

    void writeSettingsFile(const std::string& bytes)
    {
        std::filesystem::create_directories(folder());
        velorin_test::writeText(filePath(), bytes);
    }
};

TEST_F(SettingsTest, DefaultsWithoutFileAndKnownFilesRead)
{
    CLocalSettingManager settings;
    // With no file present Init still succeeds, and the document must hold exactly these fourteen
    // keys, each as a number's text; comparing whole maps fails on an extra or absent key.
    ASSERT_TRUE(settings.Init(nullptr, &identity));
    EXPECT_EQ(settings.FilePath(), filePath());
    auto defaults = members(settings.Document());
    std::map<std::string, std::string> expected = { { "FirstTimeNotice", "0" }, { "LogFileSize", "30720" },
        { "UploadStartTime", "0" }, { "UploadEndTime", "0" }, { "LastUpdate", "0" }, { "UpdateGap", "14400" },
        { "ForceUp", "10800" }, { "Uppload3G", "1" }, { "EnableLogUploading", "1" }, { "EnableUserLog", "1" },
        { "AGDLogFileSize", "30720" }, { "AGDForceUp", "3600" }, { "LastUpload", "0" }, { "UploadCount", "0" } };
    EXPECT_EQ(defaults, expected);

    writeSettingsFile(server::bytesFromHex(known::kSettingsFile[0].hex));
    // Calling Init again on the same object rereads the file just planted.
    ASSERT_TRUE(settings.Init(nullptr, &identity));
    EXPECT_EQ(settings.GetLogFileSize(), 1024);
    EXPECT_FALSE(settings.GetUpload3G());
    EXPECT_EQ(settings.GetForceUp(), 10800) << "a key the file lacks keeps its default";

    writeSettingsFile(server::bytesFromHex(known::kSettingsFile[1].hex));
    // Passing the folder must find the same file that passing null found, since the null call's
    // FilePath equals the CFileManager folder path.
    ASSERT_TRUE(settings.Init(folder().c_str(), &identity));
    EXPECT_EQ(settings.GetLogFileSize(), 30720) << "Init starts from the defaults again";
    EXPECT_EQ(settings.GetAGDForceUp(), 60);
    EXPECT_FALSE(settings.GetEnableUserLog());
    EXPECT_EQ(settings.GetForceUp(), 120);
    EXPECT_EQ(settings.GetUploadStartTime(), 1700031600);
    EXPECT_EQ(settings.GetUploadEndTime(), 1700064000);
}

TEST_F(SettingsTest, WrittenFileDecipheredByTheServerAndReadBack)
{
    CLocalSettingManager settings;
    settings.Init(nullptr, &identity);
    // Apply merges a JSON document over the current values; FirstTimeNotice is given 7 to show
    // that a switch is stored and written as 1, not as the number given.
    ASSERT_TRUE(settings.Apply(R"({"LogFileSize":2048,"EnableLogUploading":0,"FirstTimeNotice":7})"));
    EXPECT_TRUE(settings.GetFirstTimeNotice()) << "any non-zero value of a switch is on";
    ASSERT_TRUE(settings.Save());

    std::string bytes = velorin_test::fileText(filePath());
    // Whatever the JSON's length, the enciphered file must come out a multiple of 8 bytes.
    EXPECT_EQ(bytes.size() % 8, 0u);
    auto text = StatisticsEndpoints::settingsText(bytes);
    ASSERT_TRUE(text);
    auto written = members(*text);
    // Save writes all fourteen keys, not only the three that were applied.
    EXPECT_EQ(written.size(), 14u);
    EXPECT_EQ(written["LogFileSize"], "2048");
    EXPECT_EQ(written["EnableLogUploading"], "0");
    EXPECT_EQ(written["FirstTimeNotice"], "1");

    // A fresh manager reads what Save wrote, so the round trip covers both the writer and the
    // reader.
    CLocalSettingManager again;
    again.Init(nullptr, &identity);
    EXPECT_EQ(again.GetLogFileSize(), 2048);
    EXPECT_FALSE(again.GetEnableLogUploading());
    EXPECT_TRUE(again.GetFirstTimeNotice());
}

TEST_F(SettingsTest, BadFilesLeaveTheDefaultsWithOneLine)
{
    // Each case plants a file and expects Init to still succeed with the defaults; lines is the
    // report count. An empty file is taken as no file and logs nothing. A well-formed object whose
    // values have the wrong types also logs nothing: those keys simply keep their defaults.
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t lines;
    } cases[] = {
        { "empty", "", 0 },
        { "length not a multiple of 4", "12345", 1 },
        { "a multiple of 4 that does not decipher", std::string(16, '\x5a'), 1 },
        { "a JSON array", StatisticsEndpoints::settingsFile("[1,2]"), 1 },
        { "plain text, not enciphered", "{\"LogFileSize\":1}   ", 1 },
        { "wrong kinds of value", StatisticsEndpoints::settingsFile(R"({"LogFileSize":"9","ForceUp":[1]})"), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSettingsFile(c.bytes);
        // A new ReportLog per case, made before Init, catches only that case's lines.
        ReportLog log;
        CLocalSettingManager settings;
        ASSERT_TRUE(settings.Init(nullptr, &identity));
        EXPECT_EQ(settings.GetLogFileSize(), 30720);
        EXPECT_EQ(settings.GetForceUp(), 10800);
        EXPECT_EQ(log.lines().size(), c.lines) << log.text();
    }
}

TEST_F(SettingsTest, CellularQuotaWindow)
{
    // windowAge is how long ago LastUpload lies; lastUploadAfter and countAfter are what
    // IsCellularUploadAllowed leaves behind. With 511999 counted a day ago the call allows and
    // changes nothing. At 512000 the quota is spent while the window is at most a day old. At
    // 86401 seconds the call opens a new window, setting LastUpload to now and the count to 0, and
    // allows. With Uppload3G 0 it refuses and touches nothing.
    struct Case {
        const char* name;
        int upload3G;
        std::time_t windowAge;
        int count;
        bool allowed;
        std::time_t lastUploadAfter; // seconds before now
        int countAfter;
    } cases[] = {
        { "cellular uploads off", 0, 10, 0, false, 10, 0 },
        { "one byte left in the window", 1, 86400, 511999, true, 86400, 511999 },
        { "quota used up, window a day old", 1, 86400, 512000, false, 86400, 512000 },
        { "one day and a second: a new window", 1, 86401, 512000, true, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLocalSettingManager settings;
        settings.Init(nullptr, &identity);
        std::string document = "{\"Uppload3G\":" + std::to_string(c.upload3G) + ",\"LastUpload\":"
            + std::to_string(now - c.windowAge) + ",\"UploadCount\":" + std::to_string(c.count) + "}";
        ASSERT_TRUE(settings.Apply(document.c_str()));
        EXPECT_EQ(settings.IsCellularUploadAllowed(), c.allowed);
        EXPECT_EQ(settings.GetLastUpload(), now - c.lastUploadAfter);
        EXPECT_EQ(settings.GetUploadCount(), c.countAfter);
    }
}

TEST_F(SettingsTest, RefreshAppliesTheServersSettingsAndKeepsThem)
{
    // The fixture server answers the settings request with this document.
    statistics.publishSettings(R"({"Uppload3G":0,"LogFileSize":4096,"UpdateGap":600})");
    {
        CLocalSettingManager settings;
        settings.Init(nullptr, &identity);
        // Refresh fetches, applies over the current values, stamps LastUpdate with the current
        // time and saves the file.
        ASSERT_TRUE(settings.Refresh());
        EXPECT_FALSE(settings.GetUpload3G());
        EXPECT_FALSE(settings.IsCellularUploadAllowed());
        EXPECT_EQ(settings.GetLogFileSize(), 4096);
        EXPECT_EQ(settings.GetLastUpdate(), now);

        auto queries = statistics.settingsQueries();
        ASSERT_EQ(queries.size(), 1u);
        EXPECT_EQ(queries[0].method, "GET");
        // Values with reserved characters arrive whole.
        EXPECT_EQ(queries[0].queryValue("appid"), "app&id");
        EXPECT_EQ(queries[0].queryValue("area"), "C N");
        EXPECT_EQ(queries[0].queryValue("network_type"), "WIFI");
        EXPECT_EQ(queries[0].queryValue("deviceType"), "x86_64");
        EXPECT_EQ(queries[0].queryValue("appversion"), "1.8.0");
        EXPECT_EQ(queries[0].queryValue("sdkversion"), "1.0.1");
        EXPECT_FALSE(queries[0].queryValue("id")) << "no value leaks into a parameter of its own";

        // UpdateGap is now 600 from the server, so 599 seconds later Refresh declines without
        // sending. One more second clears the gap, but with network NONE it still declines, so the
        // query count stays at one.
        advance(599);
        EXPECT_FALSE(settings.Refresh()) << "within the update gap";
        identity.setNetwork("NONE");
        advance(1);
        EXPECT_FALSE(settings.Refresh()) << "without a network";
        EXPECT_EQ(statistics.settingsQueries().size(), 1u);
    }
    // The later manager reads the saved file; LastUpdate is the first refresh's time, 600 seconds
    // back after advancing 599 and 1.
    CLocalSettingManager later;
    later.Init(nullptr, &identity);
    EXPECT_EQ(later.GetLogFileSize(), 4096) << "the refreshed settings reach the file";
    EXPECT_EQ(later.GetLastUpdate(), now - 600);
}

TEST_F(SettingsTest, FailedRefreshChangesNothing)
{
    // Builds a reply from a status, a body and a content type, JSON unless told otherwise.
    auto raw = [](int status, const std::string& body, const char* type = "application/json") {
        Reply reply;
        reply.status = status;
        reply.body = body;
        reply.contentType = type;
        return reply;
    };
    // Every case must leave Refresh false, LastUpdate 0, the defaults in place, no settings file
    // and exactly one report line. The cases cover a non-JSON body, a status other than ok, a data
    // field that is absent, empty, not an object or not decodable, and a reply cut short.
    struct Case {
        const char* name;
        Reply reply;
    } cases[] = {
        { "HTML error page", raw(500, "<html><body>Internal Server Error</body></html>", "text/html") },
        { "HTML with 200", raw(200, "<html>maintenance</html>", "text/html") },
        { "status fail", raw(200, R"({"status":"fail","data":"x"})") },
        { "no data", raw(200, R"({"status":"ok"})") },
        { "empty data", raw(200, R"({"status":"ok","data":""})") },
        { "data of no settings", raw(200, R"({"status":"ok","data":")" + StatisticsEndpoints::settingsData("[1]") + "\"}") },
        { "data that is no Base64 JSON", raw(200, R"({"status":"ok","data":"!!!!****"})") },
        { "truncated", [&] {
             Reply reply = raw(200, R"({"status":"ok","data":")" + StatisticsEndpoints::settingsData("{}") + "\"}");
             // The fixture cuts this otherwise valid reply off after 10.
             reply.truncateAfter = 10;
             return reply;
         }() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statistics.answer("set", c.reply);
        CLocalSettingManager settings;
        settings.Init(nullptr, &identity);
        // Made after Init, so only the line Refresh reports is counted.
        ReportLog log;
        EXPECT_FALSE(settings.Refresh());
        EXPECT_EQ(settings.GetLastUpdate(), 0);
        EXPECT_EQ(settings.GetLogFileSize(), 30720);
        EXPECT_FALSE(std::filesystem::exists(filePath()));
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

TEST_F(SettingsTest, RefreshThreadAppliesAndAHeldServerNeverDelaysTheEnd)
{
    statistics.publishSettings(R"({"ForceUp":77})");
    {
        CLocalSettingManager settings;
        settings.Init(nullptr, &identity);
        // StartRefresh runs the refresh in the background; the value is read only after
        // WaitForRefresh returns.
        ASSERT_TRUE(settings.StartRefresh());
        settings.WaitForRefresh();
        EXPECT_EQ(settings.GetForceUp(), 77);
    }
    // The fixture server now holds the settings request unanswered. Advancing by the default
    // UpdateGap of 14400 lets the second manager refresh again after the first one's LastUpdate
    // stamp.
    server.hold(StatisticsEndpoints::kPath);
    advance(14400);
    {
        CLocalSettingManager settings;
        settings.Init(nullptr, &identity);
        ASSERT_TRUE(settings.StartRefresh());
        // Confirms the second request reached the server before the scope ends, so ending the
        // manager really meets an unanswered request.
        ASSERT_TRUE(server.waitForRequests(2));
        // Leaving the scope ends the refresh while the server still holds
        // its reply: were the request waited for, this would never return.
    }
    EXPECT_EQ(statistics.settingsQueries().size(), 2u);
    // The held request is let go only after the manager has ended without it.
    server.release(StatisticsEndpoints::kPath);
}

} // namespace
