/*
 * Tests the uploader that posts log files and device facts to the statistics server, whose fixture
 * decodes and records each request. The fixture links one CLogUploader to the test identity and to
 * settings inited in a home folder. Each test writes a log file in the layout logFileText builds
 * and sends it through UploadLog, UploadSessionLog or UploadMassLog. It then checks what the
 * server decoded, how the reply was judged, how many report lines came out, and how the quota
 * count in the settings moved.
 */
#include "analytics/CLogUploader.h"
#include "analytics/CHttpRequest.h"
#include "analytics/CLocalSettingManager.h"
#include "analytics/CipherRoutines.h"
#include "tests/analytics/StatisticsTestBase.h"

#include <filesystem>

namespace {

using velorin_test::Reply;
using velorin_test::ReportLog;
using velorin_test::StatisticsEndpoints;

// A log file's text as the log manager writes it: one flat object whose
// values are Base64 records with adjacent characters swapped.
std::string logFileText(const std::vector<std::pair<std::string, std::string>>& records)
{
    std::string text = "{\n";
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string& record = records[i].second;
        // The first Base64Encode call, with null buffers, gives the size to reserve; the second
        // fills the buffer, and the string is cut to the length it returns.
        std::string value(Base64Encode(nullptr, nullptr, record.size()), '\0');
        value.resize(Base64Encode(reinterpret_cast<const std::uint8_t*>(record.data()), value.data(), record.size()));
        SwapAdjacentChars(value.data());
        // Every record but the last is followed by a comma.
        text += "   \"" + records[i].first + "\" : \"" + value + "\"" + (i + 1 < records.size() ? ",\n" : "\n");
    }
    return text + "}\n";
}

class UploaderTest : public velorin_test::StatisticsTest {
protected:
    UploaderTest()
    {
        settings.Init(home.path().c_str(), &identity);
        // Link gives the uploader the identity for its request fields and the settings it reads
        // and whose upload count it updates.
        uploader.Link(&identity, &settings);
    }

    std::string logFile(const std::string& name, const std::string& text)
    {
        std::string path = home.path() + "/" + name;
        velorin_test::writeText(path, text);
        return path;
    }

    bool upload(int kind, const std::string& path)
    {
        // Kind 0 sends a user log, 1 a session log, and any other kind a mass log.
        switch (kind) {
        case 0:
            return uploader.UploadLog(path.c_str());
        case 1:
            return uploader.UploadSessionLog(path.c_str());
        default:
            return uploader.UploadMassLog(path.c_str());
        }
    }

    CLocalSettingManager settings;
    CLogUploader uploader;
};

TEST_F(UploaderTest, BodiesDecodedByTheServer)
{
    // Records whose Base64 holds "+", "/" and "=", which a form body must
    // not carry raw.
    std::vector<std::pair<std::string, std::string>> records = {
        { "1781517600_0", "{\"event\":\"buy\",\"value\":\"\xfb\xff\xbe\"}" },
        { "1781517600_1", "{\"event\":\"a b&c=d+e\"}" },
    };
    std::string text = logFileText(records);
    struct Case {
        int kind;
        const char* action;
        bool mass;
    } cases[] = { { 0, "liberty", false }, { 1, "session", false }, { 2, "liberty", true } };
    // The same file is sent once per kind. User and mass logs both use action liberty and differ
    // only in the mass flag; session logs use action session.
    for (const Case& c : cases) {
        ASSERT_TRUE(upload(c.kind, logFile("Log1781517600.apl", text)));
    }
    auto uploads = statistics.uploads();
    ASSERT_EQ(uploads.size(), 3u);
    for (std::size_t i = 0; i < uploads.size(); ++i) {
        SCOPED_TRACE(cases[i].action);
        const auto& upload = uploads[i];
        EXPECT_EQ(upload.action, cases[i].action);
        EXPECT_EQ(upload.mass, cases[i].mass);
        EXPECT_EQ(upload.fields.at("a"), cases[i].action);
        // Field values with reserved characters such as plus, slash, equals and ampersand must
        // reach the server whole.
        EXPECT_EQ(upload.fields.at("udid"), "udid+1/2=3");
        EXPECT_EQ(upload.fields.at("mac"), "02:00:00:00:00:01");
        EXPECT_EQ(upload.fields.at("appid"), "app&id");
        EXPECT_EQ(upload.fields.at("appversion"), "1.8.0");
        EXPECT_EQ(upload.fields.at("sdkversion"), "1.0.1");
        EXPECT_EQ(upload.fields.at("timestamp"), "2026-06-15 12:00:00");
        EXPECT_EQ(upload.fileText, text);
        ASSERT_TRUE(upload.decoded);
        EXPECT_EQ(upload.records, records);
    }
}

TEST_F(UploaderTest, RepliesJudged)
{
    auto raw = [](int status, const std::string& body) {
        Reply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    };
    struct Case {
        const char* name;
        Reply reply;
        bool sent;
        std::size_t lines;
    } cases[] = {
        { "ok", raw(200, R"({"status":"ok"})"), true, 0 },
        { "OK in capitals", raw(200, R"({"status":"OK"})"), true, 0 },
        { "fail", raw(200, R"({"status":"fail"})"), false, 1 },
        { "no status", raw(200, R"({"info":"ok"})"), false, 1 },
        { "status of another kind", raw(200, R"({"status":1})"), false, 1 },
        { "not JSON", raw(200, "ok"), false, 1 },
        { "HTML error page", raw(500, "<html><body>error</body></html>"), false, 1 },
        { "ok with 500", raw(500, R"({"status":"ok"})"), false, 1 },
    };
    std::string path = logFile("Log1.apl", logFileText({ { "1_0", "{}" } }));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* action : { "liberty", "session" }) {
            statistics.answer(action, c.reply);
        }
        statistics.answer("gather", c.reply);
        ReportLog log;
        EXPECT_EQ(uploader.UploadLog(path.c_str()), c.sent);
        EXPECT_EQ(uploader.SendDeviceFacts(), c.sent);
        EXPECT_EQ(log.lines().size(), 2 * c.lines) << log.text();
        EXPECT_TRUE(std::filesystem::exists(path)) << "the caller deletes a sent file";
    }
}

TEST_F(UploaderTest, AnOversizedReplyIsReportedAsRefusedForItsSize)
{
    Reply large;
    // The body exceeds kMaxResponseBytes, so even a status of ok is refused, and the report names
    // the limit.
    large.body = R"({"status":"ok","pad":")" + std::string(CHttpRequest::kMaxResponseBytes, 'x') + "\"}";
    statistics.answer("liberty", large);
    ReportLog log;
    EXPECT_FALSE(uploader.UploadLog(logFile("Log1.apl", logFileText({ { "1_0", "{}" } })).c_str()));
    ASSERT_EQ(log.lines().size(), 1u) << log.text();
    EXPECT_NE(log.text().find("statistics server request refused: its reply is larger than "
                  + std::to_string(CHttpRequest::kMaxResponseBytes) + " bytes"),
        std::string::npos)
        << log.text();
}

TEST_F(UploaderTest, TinyFilesDeletedUnsent)
{
    // A five-character file is taken as empty: it is deleted unsent and the call returns false,
    // while a six-character file is sent. A file that does not exist gives false and one report
    // line.
    std::string five = logFile("Log5.apl", "{\n}\n ");
    std::string six = logFile("Log6.apl", "{\n}\n  ");
    EXPECT_FALSE(uploader.UploadLog(five.c_str()));
    EXPECT_FALSE(std::filesystem::exists(five));
    EXPECT_TRUE(statistics.uploads().empty());
    EXPECT_TRUE(uploader.UploadLog(six.c_str()));
    EXPECT_EQ(statistics.uploads().size(), 1u);
    ReportLog log;
    EXPECT_FALSE(uploader.UploadLog((home.path() + "/missing.apl").c_str()));
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(UploaderTest, NetworkQuotaAndCounting)
{
    std::string text = logFileText({ { "1_0", "{\"event\":\"x\"}" } });
    const int dataLength = static_cast<int>(Base64Encode(nullptr, nullptr, text.size()));
    struct Case {
        const char* network;
        int upload3G;
        int kind;
        bool sent;
        // With network NONE nothing goes out. Session logs go on any network and are never
        // counted. With Uppload3G 0, user and mass logs go on WIFI uncounted but are held on 3G.
        // With Uppload3G 1, each user or mass send adds dataLength, the Base64 length of the whole
        // file text, the mass log on WIFI included.
        int counted;
    } cases[] = {
        { "NONE", 1, 0, false, 0 },
        { "NONE", 1, 1, false, 0 },
        { "WIFI", 0, 0, true, 0 },
        { "WIFI", 1, 2, true, dataLength },
        { "3G", 1, 0, true, dataLength },
        { "3G", 1, 2, true, dataLength },
        { "3G", 1, 1, true, 0 },
        { "3G", 0, 0, false, 0 },
        { "3G", 0, 2, false, 0 },
        { "3G", 0, 1, true, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.network) + " Uppload3G " + std::to_string(c.upload3G) + " kind "
            + std::to_string(c.kind));
        identity.setNetwork(c.network);
        // Each case resets the count to 0 and starts the quota window now.
        std::string document = "{\"Uppload3G\":" + std::to_string(c.upload3G) + ",\"UploadCount\":0,\"LastUpload\":"
            + std::to_string(now) + "}";
        ASSERT_TRUE(settings.Apply(document.c_str()));
        std::size_t before = statistics.uploads().size();
        EXPECT_EQ(upload(c.kind, logFile("Log7.apl", text)), c.sent);
        EXPECT_EQ(statistics.uploads().size(), before + (c.sent ? 1 : 0));
        EXPECT_EQ(settings.GetUploadCount(), c.counted);
    }

    // A spent quota holds user and mass logs back on the cellular network.
    identity.setNetwork("3G");
    std::string spent = "{\"Uppload3G\":1,\"UploadCount\":512000,\"LastUpload\":" + std::to_string(now) + "}";
    ASSERT_TRUE(settings.Apply(spent.c_str()));
    EXPECT_FALSE(upload(0, logFile("Log8.apl", text)));
    EXPECT_FALSE(upload(2, logFile("Log8.apl", text)));
    // Session logs are not held by the spent quota.
    EXPECT_TRUE(upload(1, logFile("Log8.apl", text)));
}

TEST_F(UploaderTest, DeviceFactsSentAsOneQuery)
{
    ASSERT_TRUE(uploader.SendDeviceFacts());
    auto gathers = statistics.gathers();
    ASSERT_EQ(gathers.size(), 1u);
    EXPECT_EQ(gathers[0].method, "GET");
    // The gather request is one GET carrying fifteen parameters, deviceToken among them with an
    // empty value.
    std::vector<std::pair<std::string, std::string>> expected = { { "m", "D" }, { "a", "gather" },
        { "udid", "udid+1/2=3" }, { "mac", "02:00:00:00:00:01" }, { "appid", "app&id" }, { "appversion", "1.8.0" },
        { "sdkversion", "1.0.1" }, { "timestamp", "2026-06-15 12:00:00" }, { "area", "C N" },
        { "language", "zh-Hans" }, { "network_type", "WIFI" }, { "deviceToken", "" }, { "osversion", "6.1" },
        { "deviceType", "x86_64" }, { "jailbreak", "NO" } };
    for (const auto& [name, value] : expected) {
        EXPECT_EQ(gathers[0].queryValue(name), value) << name;
    }
    // The parameters come in their order, each once.
    std::string query = gathers[0].query;
    std::size_t at = 0;
    for (const auto& [name, value] : expected) {
        // Each search starts past the previous match, so the names must appear in this order.
        std::size_t found = query.find(name + "=", at);
        ASSERT_NE(found, std::string::npos) << name << " in " << query;
        at = found + name.size();
    }

    identity.setNetwork("NONE");
    // Without a network SendDeviceFacts sends nothing and returns false.
    EXPECT_FALSE(uploader.SendDeviceFacts());
    EXPECT_EQ(statistics.gathers().size(), 1u);
}

TEST(CLogUploader, FormatTime)
{
    // FormatTime overwrites text with the local time as a zero-padded year-month-day, then %20 for
    // the space, then hour:minute:second.
    std::string text;
    CLogUploader::FormatTime(velorin_test::localTime(2012, 9, 22, 10, 5, 3), text);
    EXPECT_EQ(text, "2012-09-22%2010:05:03");
    CLogUploader::FormatTime(velorin_test::localTime(2026, 12, 31, 23, 59, 59), text);
    EXPECT_EQ(text, "2026-12-31%2023:59:59");
}

} // namespace
