/*
 * Checks what the ad library's event reports send and keep. It covers the key order and values of
 * each report type's body. It also covers the offline store, which takes any report whose request
 * breaks off and sends it again later, and the event ads that answer reports: how they are shown,
 * gated and dismissed. Each test starts the library, sets the endpoints' answer, logs events and
 * steps the fixed clock, so each reply lands before the checks.
 */
#include "tests/sdk/AdLibraryTest.h"

#include "sdk/ads/TMAdEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using velorin_test::AdEndpoints;
using velorin_test::AdLibraryTest;
using velorin_test::RecordedRequest;

class TMAdEventTest : public AdLibraryTest {
protected:
    static std::vector<std::string> keys(const Members& report)
    {
        std::vector<std::string> found;
        for (const auto& member : report) {
            found.push_back(member.first);
        }
        return found;
    }

    // The stored reports other than session rows.
    std::vector<std::pair<std::string, std::string>> storedReports() const
    {
        // Keeps only rows whose url holds the event path, leaving out the other rows the store
        // holds.
        std::vector<std::pair<std::string, std::string>> reports;
        for (const auto& row : storedRows()) {
            if (row.first.find(AdEndpoints::kEventPath) != std::string::npos) {
                reports.push_back(row);
            }
        }
        return reports;
    }
};

TEST_F(TMAdEventTest, EachTypeSendsItsFieldsInOrder)
{
    struct Case {
        const char* what;
        std::function<void()> log;
        std::vector<std::string> keys;
    };
    // Each type sends the three common keys n, oo, fr first, then its own keys in this order.
    const Case cases[] = {
        { "single", [] { TessimoAd::logSingleEvent("GameStart"); }, { "n", "oo", "fr" } },
        { "purchase", [] { TessimoAd::logPurchaseEvent("Coins", "2", "1.5", "EUR"); },
            { "n", "oo", "fr", "dn", "dm", "cu" } },
        { "score", [] { TessimoAd::logScoreEvent("Score", "77"); }, { "n", "oo", "fr", "ds" } },
        { "span", [] { TessimoAd::logSpendSecondsEvent("Level", "10", "25"); }, { "n", "oo", "fr", "to", "spt" } },
    };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        test.log();
        // 0.05 s is three frames, and each frame waits for the exchanges in flight, so the report
        // has reached the server by the next line.
        step(0.05);
        ASSERT_FALSE(endpoints.events().empty());
        Members report = members(endpoints.events().back().body);
        EXPECT_EQ(keys(report), test.keys);
        // A report sent live carries oo "1"; the same report stored offline carries "0".
        EXPECT_EQ(valueOf(report, "oo"), "1");
    }
}

TEST_F(TMAdEventTest, TextsThatLookLikeJsonStayInsideTheirValue)
{
    start();
    // Holds quotes, a backslash, a control byte and a non-ASCII character, so the value must stay
    // escaped inside cu and must not add or override an oo key.
    const std::string currency = "US\"D\",\"oo\":\"0\\\x01元";
    TessimoAd::logPurchaseEvent("Coins", "1", "2", currency);
    step(0.05);

    ASSERT_EQ(endpoints.events().size(), 1u);
    Members report = members(endpoints.events()[0].body);
    EXPECT_EQ(keys(report), (std::vector<std::string> { "n", "oo", "fr", "dn", "dm", "cu" }));
    EXPECT_EQ(valueOf(report, "cu"), currency);
    EXPECT_EQ(valueOf(report, "oo"), "1");
}

TEST_F(TMAdEventTest, AFailedReportIsStoredAsOfflineAndSentLater)
{
    struct Case {
        const char* when;
        std::function<void()> resume;
    };
    const Case cases[] = {
        { "with the next session", [this] { newSession(); } },
        { "when the network comes back",
            [this] {
                // The network is off for two seconds and then back on; the stored report is
                // expected to go out once it returns.
                setenv("VELORIN_SETTING_NetworkStatus", "none", 1);
                step(2);
                setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
            } },
    };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.when);
        delegate.clear();
        std::size_t sent = endpoints.events().size();
        endpoints.answerEvents(brokenOff());
        TessimoAd::logPurchaseEvent("Coins", "3", "0.99", "USD");
        step(0.05);

        EXPECT_EQ(delegate.failures, std::vector<int> { 101 });
        auto stored = storedReports();
        ASSERT_EQ(stored.size(), 1u);
        Members kept = members(stored[0].second);
        EXPECT_EQ(keys(kept), (std::vector<std::string> { "n", "oo", "fr", "dn", "dm", "cu" }));
        EXPECT_EQ(valueOf(kept, "oo"), "0");
        // The price "0.99" is stored as 99000, that is, scaled by 100000.
        EXPECT_EQ(valueOf(kept, "dm"), "99000");

        endpoints.answerEvents(json(AdEndpoints::noAdReply(-1)));
        test.resume();
        step(3);
        std::vector<RecordedRequest> events = endpoints.events();
        // Two new requests reach the server: the broken-off one, which it still recorded, and the
        // resend.
        ASSERT_EQ(events.size(), sent + 2);
        EXPECT_EQ(events.back().method, "POST");
        // events[sent] is the request that broke off; the resend must use its query unchanged.
        EXPECT_EQ(events.back().query, events[sent].query) << "the stored report goes to the address it was made for";
        EXPECT_EQ(events.back().body, stored[0].second);
        EXPECT_TRUE(storedReports().empty());
    }
}

TEST_F(TMAdEventTest, ReportsSentTogetherKeepTheirOwnBodies)
{
    start();
    endpoints.answerEvents(brokenOff());
    TessimoAd::logSingleEvent("First");
    TessimoAd::logScoreEvent("Second", "5");
    TessimoAd::logSpendSecondsEvent("Third", "1", "4");
    step(0.05);

    auto stored = storedReports();
    ASSERT_EQ(stored.size(), 3u);
    std::vector<std::string> names;
    for (const auto& row : stored) {
        Members report = members(row.second);
        names.push_back(valueOf(report, "n"));
        EXPECT_EQ(valueOf(report, "oo"), "0");
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string> { "First", "Second", "Third" }));
    // Each report builds its own address, and the stored row keeps that exact url.
    EXPECT_NE(stored[0].first, stored[1].first) << "each report keeps its own address (its own random part)";
    EXPECT_EQ(delegate.failures, (std::vector<int> { 101, 101, 101 }));
}

TEST_F(TMAdEventTest, AFailedVideoReportIsStoredWithoutTellingTheApplication)
{
    start();
    auto report = std::make_unique<TMAdEvent>();
    report->setPRequestURL(server.url("/vps/") + "?test=0");
    report->setPRequestType(TMAdEvent::kVideoStatistics);
    report->setPPostData(R"({"sbd":"7","tp":"1000","vpos":"1000","replay":"0"})");
    server.reply("/vps/", brokenOff());
    TMCoreRequest::requestOneOff(std::move(report));
    // The store already holds one row before this report, so a count of two means the video report
    // has landed; ordered by id, it is the second row.
    ASSERT_TRUE(deliverUntil([this] { return storedRows().size() == 2; }));

    auto rows = storedRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].second, R"({"sbd":"7","tp":"1000","vpos":"1000","replay":"0"})");
    EXPECT_TRUE(delegate.failures.empty());
}

TEST_F(TMAdEventTest, ReportsWithinFiveSecondsOfAnEventAdAreDropped)
{
    start();
    endpoints.answerEvents(json(AdEndpoints::adReply(30)));
    TessimoAd::logSingleEvent("ChestOpened");
    step(0.1);
    ASSERT_EQ(delegate.received.size(), 1u);
    EXPECT_EQ(delegate.received[0].parameters.at("eventName"), "ChestOpened");

    // The ad landed at about 0.1 s, so this report goes out about 4.6 s after it, inside the
    // five-second gate.
    step(4.5);
    TessimoAd::logSingleEvent("CoinsShort");
    step(0.1);
    EXPECT_EQ(endpoints.events().size(), 1u);
    EXPECT_TRUE(storedReports().empty()) << "a report in the gate is not kept either";
    EXPECT_TRUE(delegate.dismissed.empty()) << "and the ad stays";

    // This brings the next report to about 5.3 s after the ad, past the gate, so it is sent.
    step(0.6);
    endpoints.answerEvents(json(AdEndpoints::noAdReply(-1)));
    TessimoAd::logSingleEvent("CoinsShort");
    step(0.1);
    EXPECT_EQ(endpoints.events().size(), 2u);
    ASSERT_EQ(delegate.dismissed.size(), 1u) << "the next report takes the ad away";
    EXPECT_EQ(delegate.dismissed[0].view, delegate.received[0].view);
}

TEST_F(TMAdEventTest, AnEventAdStaysForItsDisplayTime)
{
    struct Case {
        int reqInterval;
        double shown;
    };
    // With interval 3 the ad stays 15 s, while 5 and 30 keep their own time. For {3, 15}, the ad
    // must still be shown after 14.7 s and gone by 15.3 s.
    const Case cases[] = { { 3, 15 }, { 5, 5 }, { 30, 30 } };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reqInterval);
        std::size_t dismissed = delegate.dismissed.size();
        endpoints.answerEvents(json(AdEndpoints::adReply(test.reqInterval)));
        TMAdEvent::setShouldRequest();
        TessimoAd::logSingleEvent("ChestOpened");
        step(test.shown - 0.3);
        EXPECT_EQ(delegate.dismissed.size(), dismissed);
        step(0.6);
        EXPECT_EQ(delegate.dismissed.size(), dismissed + 1);
    }
}

TEST_F(TMAdEventTest, HostileRepliesShowNothingAndLeaveTheLibraryWorking)
{
    struct Case {
        const char* what;
        velorin_test::Reply reply;
        // Only bodies that fail to parse as JSON add one log line; replies that parse but have the
        // wrong shape are ignored without a line.
        bool logged; // a reply that is no JSON at all is named on the log
    };
    const Case cases[] = {
        { "HTML", json("<html><body>Server busy</body></html>"), true },
        { "error page", json("Internal error", 500), true },
        { "deep nesting", json(std::string(5000, '[') + std::string(5000, ']')), true },
        { "an array", json("[1,2,3]"), false },
        { "wrong types", json(R"({"result":"yes","err":"none","pos":7,"size":[1],"datas":{"type":5},"ad-act-ctrl":"x"})"),
            false },
        { "no datas", json(R"({"result":1,"pos":"0,0","size":"10x10"})"), false },
    };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        endpoints.answerEvents(test.reply);
        std::size_t linesBefore = log.lines().size();
        TessimoAd::logSingleEvent("GameStart");
        step(0.1);
        if (test.logged) {
            EXPECT_EQ(log.lines().size(), linesBefore + 1) << log.text();
        }
    }
    EXPECT_TRUE(delegate.received.empty());
    // Every request got a reply, so none counts as failed and none goes to the offline store.
    EXPECT_TRUE(storedReports().empty()) << "a reply, however bad, is a delivered report";

    // A well-formed reply after the hostile ones still shows an ad, so none of them left the
    // library stuck.
    endpoints.answerEvents(json(AdEndpoints::adReply(20)));
    TessimoAd::logSingleEvent("GameStart");
    step(0.1);
    EXPECT_EQ(delegate.received.size(), 1u);
}

} // namespace
