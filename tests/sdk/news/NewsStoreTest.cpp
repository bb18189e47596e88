/*
 * Tests the news store. AdRecordManager polls the game server's info list, keeps records in a
 * store file, splits messages into new ones and older ones to show, and posts
 * kNotifyHaveNewRecord; infoListAddress and the date conversion are tested too. The fixture points
 * the GameServer setting at the local test server and registers a NewsNotificationCounter in
 * SetUp. TearDown purges the shared manager and drops the observer. A poll is driven by
 * checkForNewRecord, then deliverUntil pumps until isPolling clears. freshStore purges the manager
 * and deletes the store file so that a case starts empty. store saves a row and can mark it used,
 * as the info list does once it has shown a message.
 */
#include "sdk/news/AdRecordManager.h"
#include "sdk/news/InfoListAddress.h"
#include "sdk/common/UIDeviceExtend.h"

#include "analytics/ServerSettings.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/RecordStore.h"
#include "engine2d/support/CCNotificationCenter.h"
#include "tests/sdk/SdkFixture.h"
#include "tests/support/InfoListEndpoints.h"
#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>
#include <json/writer.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

using namespace velorin_test;

namespace {

using IdList = std::vector<std::string>;

// Status and content type are both chosen, so bad-reply cases can mimic HTML error pages and
// server errors.
Reply newsReply(int status, const std::string& body, const char* contentType = "application/json")
{
    Reply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

class NewsNotificationCounter : public engine2d::CCObject {
public:
    // count is every notification. objects counts those that carried a non-null object. flagSet
    // counts how often haveNewRecord was already true when the notification arrived.
    void heard(engine2d::CCObject* object)
    {
        ++count;
        objects += object != nullptr;
        flagSet += AdRecordManager::shareAdRecordManager()->haveNewRecord();
    }
    int count = 0;
    int objects = 0;
    int flagSet = 0;
};

class NewsStoreTest : public SdkTest {
protected:
    void SetUp() override
    {
        SdkTest::SetUp();
        // The observer is registered with no object, so posts from any sender are counted.
        engine2d::CCNotificationCenter::sharedNotificationCenter()->addObserver(&notifications,
            callfuncO_selector(NewsNotificationCounter::heard), AdRecordManager::kNotifyHaveNewRecord, nullptr);
    }

    void TearDown() override
    {
        // The shared manager is purged so the next test builds a new one.
        AdRecordManager::purgeShared();
        engine2d::CCNotificationCenter::sharedNotificationCenter()->removeObserver(
            &notifications, AdRecordManager::kNotifyHaveNewRecord);
        SdkTest::TearDown();
    }

    AdRecordManager& manager() { return *AdRecordManager::shareAdRecordManager(); }

    // Serves the rows and polls until the poll, with its retries, is over.
    void poll(const Json::Value& rows)
    {
        endpoints.serveRows(rows);
        poll();
    }
    // Polls whatever the endpoints currently serve, with no new rows.
    void poll()
    {
        manager().checkForNewRecord();
        // isPolling stays true through retries, so this waits for the whole poll, not only the
        // first request.
        ASSERT_TRUE(deliverUntil([this] { return !manager().isPolling(); }));
    }

    // Rows of the fixture by adID, each dated one minute after the one before
    // it, so the last named is the newest.
    Json::Value datedRows(const IdList& ids) const
    {
        Json::Value rows(Json::arrayValue);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            // The minute comes from the index: i=0 gives "10:00" and i=11 gives "10:11", so later
            // ids sort as newer.
            rows.append(endpoints.row(ids[i], "News " + ids[i], "2026-12-15 10:" + twoDigits(i)));
        }
        return rows;
    }
    static std::string twoDigits(std::size_t value)
    {
        // Pads to two digits so the text fits the minute field of the pattern: 7 gives "07", 12
        // stays "12".
        return (value < 10 ? "0" : "") + std::to_string(value);
    }

    void store(const std::string& adID, bool used)
    {
        ASSERT_TRUE(manager().saveAdRecord(endpoints.row(adID)));
        if (used) {
            ASSERT_TRUE(manager().setRecordIsUsed(adID));
        }
    }

    // Starts over with an empty store and a new manager.
    void freshStore()
    {
        // The manager is purged before the file is removed, so the next manager opens a new, empty
        // store.
        AdRecordManager::purgeShared();
        std::filesystem::remove(AdRecordManager::storePath());
    }

    InfoListEndpoints endpoints { server };
    // The GameServer setting points at the test server for the whole life of the fixture.
    ScopedEnv gameServer { "VELORIN_SETTING_GameServer", server.url().c_str() };
    NewsNotificationCounter notifications;
};

TEST(InfoListAddressTest, BuildsTheAddressFromTheBaseAndTheEncodedValues)
{
    const InfoListQuery plain { "iPhone-Linux_6.1.0", "1.8.0", "512345", { "zh-Hans", "en" } };
    const std::string plainQuery = "api/index.php?m=info&device=iPhone-Linux_6.1.0&version=1.8.0&appid=512345";
    struct Case {
        const char* name;
        std::string base;
        InfoListQuery query;
        std::string address;
    };
    // The first preferred language is sent, or "en" when there is none. A trailing slash on the
    // base gives no double slash. Every value is percent-encoded.
    const Case cases[] = {
        { "the first preferred language", "http://news.test/game", plain,
            "http://news.test/game/" + plainQuery + "&lang=zh-Hans" },
        { "no language: en", "http://news.test/game", { plain.device, plain.version, plain.appid, {} },
            "http://news.test/game/" + plainQuery + "&lang=en" },
        { "a base ending in a slash", "http://news.test/game/", plain,
            "http://news.test/game/" + plainQuery + "&lang=zh-Hans" },
        { "values with spaces and separators",
            "http://news.test", { "iPad-My Linux_6.1 &x=1", "2.0 beta", "a&b", { "en US" } },
            "http://news.test/api/index.php?m=info&device=iPad-My%20Linux_6.1%20%26x%3D1&version=2.0%20beta"
            "&appid=a%26b&lang=en%20US" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(infoListAddress(c.base, c.query), c.address) << c.name;
    }
}

TEST_F(NewsStoreTest, ThePollAsksTheGameServerWithThisInstallsValues)
{
    // A colon-separated language list; the first entry, zh-Hans, is the one expected.
    ScopedEnv languages { "VELORIN_LANGUAGE", "zh-Hans:en" };
    // A base ending in "/" still asks the one path.
    ScopedEnv slashed { "VELORIN_SETTING_GameServer", (server.url() + "/").c_str() };
    poll(Json::Value(Json::arrayValue));
    ASSERT_EQ(endpoints.requestCount(), 1u);
    const RecordedRequest request = endpoints.requests().front();
    EXPECT_EQ(InfoListEndpoints::value(request, "lang"), "zh-Hans");
    EXPECT_EQ(InfoListEndpoints::value(request, "appid"), storeId());
    const std::string device = InfoListEndpoints::value(request, "device").value_or("");
    // rfind with position 0 is a prefix check: the device is the model followed by "-Linux_".
    EXPECT_EQ(device.rfind(UIDeviceExtend::currentDevice().model() + "-Linux_", 0), 0u) << device;
}

TEST_F(NewsStoreTest, TheFirstPollComesAfterThreeMinutesAndThenEveryThree)
{
    // Creating the manager starts its poll timer.
    manager();
    engine2d::CCScheduler* scheduler = director->getScheduler();
    // A timer starts counting at the frame after the one it is made in.
    scheduler->update(0.0f);
    // A second before kPollSeconds nothing has been asked. The next 1.5 s passes the mark and
    // sends one request, and a further full period sends the second.
    scheduler->update(AdRecordManager::kPollSeconds - 1.0f);
    EXPECT_FALSE(manager().isPolling());
    scheduler->update(1.5f);
    ASSERT_TRUE(deliverUntil([this] { return !manager().isPolling() && endpoints.requestCount() == 1; }));
    scheduler->update(AdRecordManager::kPollSeconds);
    ASSERT_TRUE(deliverUntil([this] { return !manager().isPolling() && endpoints.requestCount() == 2; }));
}

TEST_F(NewsStoreTest, SplitsTheListIntoNewAndOlderMessages)
{
    Json::Value mixedDates(Json::arrayValue);
    mixedDates.append(endpoints.row("undated"));
    mixedDates.append(endpoints.row("jan", "", "2026-01-01 10:00"));
    mixedDates.append(endpoints.row("bad date", "", "yesterday"));
    mixedDates.append(endpoints.row("march", "", "2026-03-01 09:00"));
    mixedDates.append(endpoints.row("march later", "", "2026-03-01 09:30"));

    struct Case {
        const char* name;
        std::map<std::string, bool> stored; // adID -> used
        Json::Value rows;
        IdList fresh;
        IdList older;
        int counted;
    };
    // Twelve unseen rows are all new, newest first, and counted. Stored unused rows are new but
    // not counted. Stored used rows go to the older list newest first, and here only the five
    // newest of seven are kept. A duplicate row is listed twice but counted once. Dated rows come
    // newest first, then undated and unreadable dates in reply order.
    const Case cases[] = {
        { "twelve messages never seen", {},
            datedRows({ "m0", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10", "m11" }),
            { "m11", "m10", "m9", "m8", "m7", "m6", "m5", "m4", "m3", "m2", "m1", "m0" }, {}, 12 },
        { "three stored unused, seven stored used",
            { { "n0", false }, { "n1", false }, { "n2", false }, { "u0", true }, { "u1", true }, { "u2", true },
                { "u3", true }, { "u4", true }, { "u5", true }, { "u6", true } },
            datedRows({ "u0", "n0", "u1", "u2", "n1", "u3", "u4", "u5", "n2", "u6" }), { "n2", "n1", "n0" },
            { "u6", "u5", "u4", "u3", "u2" }, 0 },
        { "one message twice", {}, datedRows({ "twice", "twice" }), { "twice", "twice" }, {}, 1 },
        { "newest first, undated after in reply order", {}, mixedDates,
            { "march later", "march", "jan", "undated", "bad date" }, {}, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        for (const auto& [adID, used] : c.stored) {
            store(adID, used);
        }
        // Each poll posts exactly one notification, even when nothing is counted, as in the second
        // case with a count of 0.
        const int heard = notifications.count;
        poll(c.rows);
        EXPECT_EQ(manager().adIDArray(), c.fresh);
        EXPECT_EQ(manager().oldIDToShowArray(), c.older);
        EXPECT_EQ(manager().newRecordCount(), c.counted);
        EXPECT_EQ(notifications.count, heard + 1);
        // A message in the new list never also reads as an older one to show.
        for (const std::string& adID : c.fresh) {
            EXPECT_TRUE(manager().isAdIdIsNew(adID)) << adID;
            EXPECT_FALSE(manager().isOldMessageToShow(adID)) << adID;
        }
    }
    EXPECT_EQ(notifications.objects, 0);
}

TEST_F(NewsStoreTest, AnnouncesNewMessagesOnlyOnce)
{
    // The second poll serves the same rows again, marked used in between, so nothing new is
    // announced and both move to the older list.
    poll(datedRows({ "a", "b" }));
    EXPECT_EQ(notifications.count, 1);
    // The info list saves what it showed, and the player saw it.
    store("a", true);
    store("b", true);
    poll();
    EXPECT_EQ(notifications.count, 1);
    EXPECT_TRUE(manager().adIDArray().empty());
    EXPECT_EQ(manager().oldIDToShowArray(), (IdList { "b", "a" }));

    poll(datedRows({ "a", "b", "c" }));
    EXPECT_EQ(notifications.count, 2);
    EXPECT_EQ(manager().adIDArray(), IdList { "c" });
    // haveNewRecord was true as each notification arrived, and reads false when checked here.
    EXPECT_EQ(notifications.flagSet, 2);
    EXPECT_FALSE(manager().haveNewRecord());

    // Removing c from the new list makes it an older message to show.
    manager().removeInNewAdIDArray("c");
    EXPECT_FALSE(manager().isAdIdIsNew("c"));
    EXPECT_TRUE(manager().isOldMessageToShow("c"));
}

TEST_F(NewsStoreTest, RecordsLiveInTheStoreFileWithEveryValueBound)
{
    // The stored id holds quotes, a percent sign and an underscore. The "alike" id differs only in
    // its last character, and the quoted text matches nothing. Lookups must compare the id
    // exactly, so neither finds the record.
    const std::string quoted = "it's \"50%\" off_";
    const std::string alike = "it's \"50%\" off%";
    ASSERT_TRUE(manager().saveAdRecord(endpoints.row(quoted, "Sale")));
    EXPECT_TRUE(manager().isAdIsExistInDataBase(quoted));
    EXPECT_FALSE(manager().isAdIsExistInDataBase(alike));
    EXPECT_FALSE(manager().isAdIsExistInDataBase("x' or '1'='1"));
    EXPECT_FALSE(manager().adRecordIsUsed(quoted));
    EXPECT_FALSE(manager().isExistInLocal(quoted));

    ASSERT_TRUE(manager().setRecordIsUsed(quoted));
    // Marking an absent id still returns true but marks nothing, as the check below shows.
    ASSERT_TRUE(manager().setRecordIsUsed(alike)); // nothing to mark is no failure
    EXPECT_TRUE(manager().adRecordIsUsed(quoted));
    EXPECT_FALSE(manager().adRecordIsUsed(alike));
    {
        ReportLog log;
        // A row that is not an object is refused and logs one line.
        EXPECT_FALSE(manager().saveAdRecord(Json::Value("not a message")));
        EXPECT_EQ(log.lines().size(), 1u);
    }

    // Another run reads the same file.
    AdRecordManager::purgeShared();
    // A new manager after the purge reads the used flag back from the file.
    EXPECT_TRUE(manager().adRecordIsUsed(quoted));

    RecordStore file;
    ASSERT_EQ(file.open(AdRecordManager::storePath(), [](RecordStore&) { return true; }),
        RecordStore::OpenResult::Opened);
    // The store is read directly to check each column as written: sortIndex as text and the
    // colours as compact JSON objects with sorted keys.
    RecordStore::Statement row = file.prepare("select * from AdRecord");
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.textAt("adID"), quoted);
    EXPECT_EQ(row.textAt("title"), "Sale");
    EXPECT_EQ(row.textAt("sortIndex"), "1");
    EXPECT_EQ(row.textAt("titleColor"), R"({"Blue":255,"Green":255,"Red":255})");
    EXPECT_EQ(row.textAt("messageColor"), R"({"Blue":40,"Green":200,"Red":200})");
    EXPECT_EQ(row.integerAt("isUsed"), 1);
    EXPECT_FALSE(row.step());
}

TEST_F(NewsStoreTest, ACorruptStoreIsMovedAsideAndAFreshOneMade)
{
    // Bytes that are no database sit at the store path. Saving still succeeds with one log line.
    // Exactly one entry named kFileName followed by a dot is left beside the store.
    std::ofstream(AdRecordManager::storePath(), std::ios::binary) << "this is no database, only garbage bytes";
    ReportLog log;
    ASSERT_TRUE(manager().saveAdRecord(endpoints.row("a")));
    EXPECT_TRUE(manager().isAdIsExistInDataBase("a"));
    EXPECT_EQ(log.lines().size(), 1u) << log.text();
    std::size_t aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine2d::AppFolders::documents())) {
        aside += entry.path().filename().string().rfind(std::string(AdRecordManager::kFileName) + ".", 0) == 0;
    }
    EXPECT_EQ(aside, 1u);
}

TEST_F(NewsStoreTest, WithoutAStoreEveryMessageReadsAsNew)
{
    // A file where the Documents folder should be: no store can be made.
    std::filesystem::remove_all(home.path() + "/Documents");
    std::ofstream(home.path() + "/Documents") << "in the way";
    ReportLog log;
    // Without a store, saving, marking and lookups all fail and the log reports it. A poll still
    // works, and every message reads as new.
    EXPECT_FALSE(manager().saveAdRecord(endpoints.row("a")));
    EXPECT_FALSE(manager().setRecordIsUsed("a"));
    EXPECT_FALSE(manager().isAdIsExistInDataBase("a"));
    EXPECT_NE(log.text().find("news: no store this run"), std::string::npos) << log.text();
    poll(datedRows({ "a", "b" }));
    EXPECT_EQ(manager().adIDArray(), (IdList { "b", "a" }));
    EXPECT_EQ(notifications.count, 1);
}

TEST_F(NewsStoreTest, AFailedPollIsRetriedTwiceInTheLifeOfTheProcess)
{
    // More failures are queued than the poll can use. The first poll makes three requests, one
    // plus two retries, and the next makes only one.
    endpoints.failNext(100);
    ReportLog log;
    poll();
    EXPECT_EQ(endpoints.requestCount(), 3u);
    // Later polls are not retried.
    poll();
    EXPECT_EQ(endpoints.requestCount(), 4u);
    std::size_t retries = 0;
    for (const std::string& line : log.lines()) {
        retries += line.find("trying again") != std::string::npos;
    }
    EXPECT_EQ(retries, 2u) << log.text();
}

TEST_F(NewsStoreTest, BadRepliesLeaveTheNewsAsTheyWere)
{
    Json::Value wrongKinds(Json::arrayValue);
    wrongKinds.append(1);
    wrongKinds.append("text");
    wrongKinds.append(Json::Value(Json::objectValue));
    // This row is refused because its adID is a number, not text.
    Json::Value numberId = endpoints.row("x");
    numberId["adID"] = 5;
    wrongKinds.append(numberId);
    // The empty adID is refused too. With the three non-object rows and the numeric id, that makes
    // the five reported.
    wrongKinds.append(endpoints.row(""));
    wrongKinds.append(endpoints.row("good"));
    Json::Value many(Json::arrayValue);
    IdList firstHundred;
    // 150 rows against a limit of 100: only r0 to r99 must be kept.
    for (int i = 0; i < 150; ++i) {
        many.append(endpoints.row("r" + std::to_string(i)));
        if (i < 100) {
            firstHundred.push_back("r" + std::to_string(i));
        }
    }
    Json::Value dictionary(Json::objectValue);
    dictionary["status"] = "ok";
    dictionary["info"] = datedRows({ "inside" });

    struct Case {
        const char* name;
        Reply reply;
        IdList fresh;
        const char* logged;
    };
    const Json::StreamWriterBuilder writer;
    const IdList unchanged { "before" };
    const Case cases[] = {
        { "a dictionary", newsReply(200, Json::writeString(writer, dictionary)), unchanged, "not a list" },
        { "an error page", newsReply(200, InfoListEndpoints::htmlPage(), "text/html"), unchanged, "poll failed" },
        { "a server error", newsReply(500, InfoListEndpoints::htmlPage(), "text/html"), unchanged, "poll failed" },
        { "a cut reply", newsReply(200, "[{\"adID\":\"cut\""), unchanged, "poll failed" },
        { "rows of the wrong kinds", newsReply(200, Json::writeString(writer, wrongKinds)), { "good" },
            "5 messages of the reply are not messages" },
        { "too many rows", newsReply(200, Json::writeString(writer, many)), firstHundred,
            "those after the first 100 are skipped" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStore();
        // Each case first polls a good list holding "before". A reply that is not a list, an error
        // page, a 500 or a cut body must leave that list as it was and log why.
        poll(datedRows({ "before" }));
        ReportLog log;
        endpoints.serveReply(c.reply);
        poll();
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        EXPECT_EQ(manager().adIDArray(), c.fresh);
    }
}

TEST(NewsDateTest, ConvertsTextAndDatesThroughThePattern)
{
    const char* format = AdRecordManager::kMessageDateFormat;
    const auto date = AdRecordManager::formatedStringToNSDate("2026-12-15 19:30", format);
    ASSERT_TRUE(date);
    // A date parsed with the pattern formats back to the same text, and can be written in another
    // pattern.
    EXPECT_EQ(AdRecordManager::nsdateToFormatedString(*date, format), "2026-12-15 19:30");
    EXPECT_EQ(AdRecordManager::nsdateToFormatedString(*date, "dd/MM/yyyy HH:mm:ss"), "15/12/2026 19:30:00");
    // Dates subtract as seconds: one minute apart gives 60.
    EXPECT_EQ(*AdRecordManager::formatedStringToNSDate("2026-12-15 19:31", format) - *date, 60);
    // Rejected: month 13, a day past the end of February, hour 24, a missing time, trailing text,
    // a T separator, the pattern itself and the empty text.
    for (const char* text : { "2026-13-01 00:00", "2026-02-30 10:00", "2026-12-15 24:00", "2026-12-15",
             "2026-12-15 19:30x", "2026-12-15T19:30", "yyyy-MM-dd HH:mm", "" }) {
        EXPECT_FALSE(AdRecordManager::formatedStringToNSDate(text, format)) << text;
    }
}

} // namespace
