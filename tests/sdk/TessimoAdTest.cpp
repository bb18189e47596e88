/*
 * Runs TessimoAd's reporting calls against a loopback server and checks what arrives. Nothing goes
 * out before the library starts, and each report carries the common query and a token the server
 * accepts. Event names, purchase figures and scores are checked before sending, timed events
 * report their span once, and reports are capped per minute. The fixture decodes each received
 * event body into key/value members, which sentNames and lastReport read. Loops call liftCap
 * before each report so the per-minute cap does not hold it, and step advances the fixed clock so
 * queued reports reach the server.
 */
#include "tests/sdk/AdLibraryTest.h"

#include "sdk/ads/TMBasicData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velorin_test::AdLibraryTest;
using velorin_test::RecordedRequest;

class TessimoAdTest : public AdLibraryTest {
protected:
    // The event names the server received, in order.
    std::vector<std::string> sentNames() const
    {
        std::vector<std::string> names;
        for (const RecordedRequest& request : endpoints.events()) {
            for (const auto& [key, value] : members(request.body)) {
                // A report without an n member adds nothing, so the list can be shorter than the
                // number of reports.
                if (key == "n") {
                    names.push_back(value);
                }
            }
        }
        return names;
    }

    // The last report's members, or nothing when none arrived.
    Members lastReport() const
    {
        std::vector<RecordedRequest> events = endpoints.events();
        // An empty Members when no report arrived lets valueOf lookups fail as mismatches rather
        // than as indexing errors.
        return events.empty() ? Members() : members(events.back().body);
    }

    // Lets one more minute's worth of reports out, as the session's update does.
    static void liftCap() { TMBasicData::shareTMBasicData().setEventFreq(0); }
};

TEST_F(TessimoAdTest, NothingIsSentBeforeTheLibraryStarts)
{
    // Every call here comes before start, so the server must see no request at all and the log no
    // line about the library.
    TessimoAd::setDelegate(&delegate);
    TessimoAd::requestFixedAd();
    TessimoAd::requestFixedAdWithDelay(2);
    TessimoAd::logSingleEvent("GameStart");
    TessimoAd::logPurchaseEvent("Coins", "1", "0.99", "USD");
    TessimoAd::logScoreEvent("Score", "12");
    TessimoAd::startEvent("Level");
    TessimoAd::endEvent("Level");
    TessimoAd::logSpendSecondsEvent("Level", "100", "160");
    TessimoAd::removeFixedAd();
    TessimoAd::removeEventAd();
    // Two seconds let the delayed fixed-ad request come due, so its absence does not depend on
    // timing.
    step(2);

    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(TessimoAd::fixedAd(), nullptr);
    EXPECT_EQ(logLinesWith("ad library"), 0) << log.text();
}

TEST_F(TessimoAdTest, ReportsCarryTheCommonQueryTheTypeAndAGoodToken)
{
    // The test flag given to start shows in the query as test=1; the next test starts without it
    // and sees test=0.
    start(true);
    TessimoAd::logSingleEvent("GameStart");
    step(0.1);
    TessimoAd::logScoreEvent("Score", "40");
    step(0.1);

    std::vector<RecordedRequest> events = endpoints.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].method, "POST");
    // t names the kind of report: 1 for a single event and 3 for a score. The purchase test
    // expects 2 and the span test 4.
    EXPECT_EQ(events[0].queryValue("t"), "1");
    EXPECT_EQ(events[1].queryValue("t"), "3");
    for (const RecordedRequest& event : events) {
        EXPECT_EQ(event.queryValue("app"), kAppId);
        EXPECT_EQ(event.queryValue("v"), "3");
        EXPECT_EQ(event.queryValue("sdk"), "2.0C2012092202");
        EXPECT_EQ(event.queryValue("test"), "1");
        // rfind at position 0 checks that the query begins with v=3&uid=, which fixes the order of
        // its first members.
        EXPECT_EQ(event.query.rfind("v=3&uid=", 0), 0u) << event.query;
    }
    // The server refused no report, so every token checked out.
    EXPECT_TRUE(endpoints.refused().empty());
}

TEST_F(TessimoAdTest, LaterStartsAndTestFlagsChangeNothing)
{
    start(false);
    // Only the first start counts. The later test flag and app id leave test=0 and the original
    // app in the query, and storedRows shows a single session.
    TessimoAd::isTest(true);
    TessimoAd::startSession("another-app");
    TessimoAd::logSingleEvent("GameStart");
    step(0.1);

    ASSERT_EQ(endpoints.events().size(), 1u);
    EXPECT_EQ(endpoints.events()[0].queryValue("app"), kAppId);
    EXPECT_EQ(endpoints.events()[0].queryValue("test"), "0");
    EXPECT_EQ(storedRows().size(), 1u) << "a second start made no session";
}

TEST_F(TessimoAdTest, EventNamesAreCheckedByFormAndLength)
{
    struct Case {
        std::string name;
        const char* sent; // null: refused
    };
    // 63 characters pass and 64 fail, which places the length limit at 63.
    const std::string longest(63, 'a');
    // Surrounding whitespace is trimmed before the check. Chinese letters pass while Café fails,
    // spaces and hyphens fail, both reserved fixed-ad names fail, and an embedded NUL fails
    // instead of cutting the name short.
    const Case cases[] = {
        { "GameStart", "GameStart" },
        { " \tAppStarting\n ", "AppStarting" },
        { "Level_2", "Level_2" },
        { "关卡一", "关卡一" },
        { longest, longest.c_str() },
        { std::string(64, 'b'), nullptr },
        { "Game Start", nullptr },
        { "Game-Start", nullptr },
        { "Café", nullptr },
        { "", nullptr },
        { "fixedAdName", nullptr },
        { "fixedAdName_Auto", nullptr },
        { std::string("Game\0Start", 10), nullptr },
    };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Lifted before every case, so an accepted name is never held back by the per-minute cap.
        liftCap();
        std::size_t before = endpoints.events().size();
        // Counting log lines before and after shows that each refused name logs exactly one line
        // and each accepted name logs none.
        int messagesBefore = logLinesWith("EventName is invalid");
        TessimoAd::logSingleEvent(test.name);
        step(0.05);
        if (test.sent) {
            ASSERT_EQ(endpoints.events().size(), before + 1);
            EXPECT_EQ(sentNames().back(), test.sent);
            EXPECT_EQ(logLinesWith("EventName is invalid"), messagesBefore);
        } else {
            EXPECT_EQ(endpoints.events().size(), before);
            EXPECT_EQ(logLinesWith("EventName is invalid"), messagesBefore + 1);
        }
    }
}

TEST_F(TessimoAdTest, AFullNameListRefusesNewNamesAndKeepsTheKnownOnes)
{
    start();
    // Too long to be sent: it must not take a place in the list.
    TessimoAd::logSingleEvent(std::string(64, 'x'));
    // One a frame, so that they reach the server in order.
    for (int i = 0; i < 50; ++i) {
        liftCap();
        // Event0 to Event49 fill the name list's 50 places.
        TessimoAd::logSingleEvent("Event" + std::to_string(i));
        step(0.02);
    }
    liftCap();
    // With the list full, a new name is refused and logged, while names already listed still go
    // out.
    for (const char* name : { "OneTooMany", "Event0", "Event49" }) {
        TessimoAd::logSingleEvent(name);
        step(0.02);
    }

    std::vector<std::string> names = sentNames();
    // The 50 listed names plus Event0 and Event49 make 52. The two logged refusals are the
    // 64-character name and OneTooMany.
    ASSERT_EQ(names.size(), 52u);
    EXPECT_EQ(names[49], "Event49");
    EXPECT_EQ(names[50], "Event0");
    EXPECT_EQ(names[51], "Event49");
    EXPECT_EQ(logLinesWith("EventName is invalid"), 2) << log.text();
}

TEST_F(TessimoAdTest, PurchasesAreSentOnlyWithCountsAndAmountsInRange)
{
    struct Case {
        const char* count;
        const char* amount;
        const char* currency;
        const char* dn; // null: nothing sent
        const char* dm;
        const char* cu;
        bool notANumber;
    };
    // dm is the amount times 100000 as an integer, so 0.99 gives 99000 and 4.5 gives 450000, and
    // the currency is trimmed. Counts and amounts above 0 up to 99999999 are sent. Non-numeric
    // text logs "dn or dm isn't Number", while numbers out of range are dropped without a line.
    const Case cases[] = {
        { "1", "0.99", "USD", "1", "99000", "USD", false },
        { "12", "4.5", " CNY\n", "12", "450000", "CNY", false },
        { "99999999", "1", "USD", "99999999", "100000", "USD", false },
        { "0", "1", "USD", nullptr, nullptr, nullptr, false },
        { "1", "0", "USD", nullptr, nullptr, nullptr, false },
        { "100000000", "1", "USD", nullptr, nullptr, nullptr, false },
        { "1", "100000000", "USD", nullptr, nullptr, nullptr, false },
        { "-3", "1", "USD", nullptr, nullptr, nullptr, false },
        { "three", "1", "USD", nullptr, nullptr, nullptr, true },
        { "1", "1,5x", "USD", nullptr, nullptr, nullptr, true },
        { "", "1", "USD", nullptr, nullptr, nullptr, true },
    };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.count) + " / " + test.amount);
        liftCap();
        std::size_t before = endpoints.events().size();
        int messagesBefore = logLinesWith("dn or dm isn't Number");
        TessimoAd::logPurchaseEvent("Coins", test.count, test.amount, test.currency);
        step(0.05);
        EXPECT_EQ(logLinesWith("dn or dm isn't Number"), messagesBefore + (test.notANumber ? 1 : 0));
        if (!test.dn) {
            EXPECT_EQ(endpoints.events().size(), before);
            continue;
        }
        ASSERT_EQ(endpoints.events().size(), before + 1);
        EXPECT_EQ(endpoints.events().back().queryValue("t"), "2");
        auto report = lastReport();
        EXPECT_EQ(valueOf(report, "dn"), test.dn);
        EXPECT_EQ(valueOf(report, "dm"), test.dm);
        EXPECT_EQ(valueOf(report, "cu"), test.cu);
    }
}

TEST_F(TessimoAdTest, ScoresAreSentOnlyInRange)
{
    struct Case {
        const char* score;
        const char* ds; // null: nothing sent
        bool notANumber;
    };
    // Scores from 1 to 99999999 are sent. 0, negatives and 100000000 are dropped without a line,
    // while text, or a number with trailing letters such as 12abc, also logs one.
    const Case cases[] = {
        { "1", "1", false },
        { "99999999", "99999999", false },
        { "100000000", nullptr, false },
        { "0", nullptr, false },
        { "-20", nullptr, false },
        { "lots", nullptr, true },
        { "12abc", nullptr, true },
    };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.score);
        liftCap();
        std::size_t before = endpoints.events().size();
        int messagesBefore = logLinesWith("score isn't Number");
        TessimoAd::logScoreEvent("Score", test.score);
        step(0.05);
        EXPECT_EQ(logLinesWith("score isn't Number"), messagesBefore + (test.notANumber ? 1 : 0));
        if (!test.ds) {
            EXPECT_EQ(endpoints.events().size(), before);
            continue;
        }
        ASSERT_EQ(endpoints.events().size(), before + 1);
        EXPECT_EQ(valueOf(lastReport(), "ds"), test.ds);
    }
}

TEST_F(TessimoAdTest, TimedEventsReportTheirSpanOnce)
{
    start();
    // An end with no matching start is ignored.
    TessimoAd::endEvent("Level");
    step(0.05);
    EXPECT_TRUE(endpoints.events().empty()) << "an end without a start sends nothing";

    // The name and both times are trimmed, and spt is to minus fr: 160 - 100 = 60, sent as kind
    // t=4.
    TessimoAd::logSpendSecondsEvent(" Level ", " 100", "160 ");
    step(0.05);
    ASSERT_EQ(endpoints.events().size(), 1u);
    EXPECT_EQ(endpoints.events()[0].queryValue("t"), "4");
    auto span = lastReport();
    EXPECT_EQ(valueOf(span, "n"), "Level");
    EXPECT_EQ(valueOf(span, "fr"), "100");
    EXPECT_EQ(valueOf(span, "to"), "160");
    EXPECT_EQ(valueOf(span, "spt"), "60");

    TessimoAd::startEvent("Level");
    TessimoAd::endEvent("Level");
    step(0.05);
    ASSERT_EQ(endpoints.events().size(), 2u);
    auto timed = lastReport();
    // For a started and ended event the times come from the clock, so only spt = to - fr is
    // checked, not the values themselves.
    long long from = std::stoll(valueOf(timed, "fr"));
    long long to = std::stoll(valueOf(timed, "to"));
    EXPECT_EQ(std::stoll(valueOf(timed, "spt")), to - from);
    TessimoAd::endEvent("Level");
    step(0.05);
    EXPECT_EQ(endpoints.events().size(), 2u) << "an event ends once";

    // A second start while Level is running drops the event: the end sends nothing and one warning
    // is logged.
    TessimoAd::startEvent("Level");
    TessimoAd::startEvent("Level");
    TessimoAd::endEvent("Level");
    step(0.05);
    EXPECT_EQ(endpoints.events().size(), 2u) << "a restarted event is dropped";
    EXPECT_EQ(logLinesWith("You have started Event \"Level\" and you have to end Event \"Level\" before restarting "
                           "Event \"Level\""),
        1)
        << log.text();
}

TEST_F(TessimoAdTest, TheEleventhReportOfAMinuteWaitsForTheSessionUpdate)
{
    start();
    // Eleven reports in one frame: ten go out and the eleventh waits.
    for (int i = 0; i < 11; ++i) {
        TessimoAd::logSingleEvent("Shot");
    }
    step(1);
    EXPECT_EQ(endpoints.events().size(), 10u);

    // A second later the minute is not over, so this report waits too.
    TessimoAd::logSingleEvent("Shot");
    step(1);
    EXPECT_EQ(endpoints.events().size(), 10u);

    // 1 + 1 + 58.5 = 60.5 s after the first reports, the session's minute update has lifted the
    // cap, and the count rises by one to 11.
    step(58.5);
    TessimoAd::logSingleEvent("Shot");
    step(0.1);
    EXPECT_EQ(endpoints.events().size(), 11u) << "the minute's update lifted the cap";
}

} // namespace
