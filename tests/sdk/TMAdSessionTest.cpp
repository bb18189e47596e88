/*
 * Checks the session rows the ad manager stores. A launch stores a GET row with fr and to in clock
 * seconds. Each run-loop minute moves to forward, and entering the background ends the session.
 * Rows of ended sessions are sent on the next foreground or launch and removed once a send
 * succeeds. The fixture turns the stored URLs into RecordedRequest values, so the same query
 * helpers read both stored and sent rows.
 */
#include "tests/sdk/AdLibraryTest.h"

#include "sdk/ads/TMAdManager.h"
#include "sdk/ads/TMAdSession.h"

#include "analytics/CorvaneClock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using velorin_test::AdEndpoints;
using velorin_test::AdLibraryTest;
using velorin_test::RecordedRequest;

class TMAdSessionTest : public AdLibraryTest {
protected:
    // The query of a stored session row, as the server will get it.
    static RecordedRequest asRequest(const std::string& url)
    {
        RecordedRequest request;
        // The URL is split at the first '?'. When there is none, npos makes substr keep the whole
        // URL as the path, and the query is left empty.
        std::size_t query = url.find('?');
        request.path = url.substr(0, query);
        request.query = query == std::string::npos ? "" : url.substr(query + 1);
        return request;
    }

    std::vector<RecordedRequest> sessionRows() const
    {
        std::vector<RecordedRequest> rows;
        for (const auto& [url, body] : storedRows()) {
            // A row with a body fails this check but is still returned.
            EXPECT_EQ(body, "") << "a session row goes out as a GET";
            rows.push_back(asRequest(url));
        }
        return rows;
    }

    static long long number(const RecordedRequest& request, const char* key)
    {
        std::optional<std::string> value = request.queryValue(key);
        // -1 stands for a missing key. A value that is not numeric makes stoll throw.
        return value ? std::stoll(*value) : -1;
    }
};

TEST_F(TMAdSessionTest, ALaunchStoresASessionRowThatFollowsTheMinutes)
{
    start(true);
    std::vector<RecordedRequest> rows = sessionRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_NE(rows[0].path.find(AdEndpoints::kSessionPath), std::string::npos) << rows[0].path;
    long long fr = number(rows[0], "fr");
    EXPECT_EQ(number(rows[0], "to"), fr);
    // The raw query must hold fr, then an empty pair, then oo=0, then to, in that order, double
    // ampersand included.
    EXPECT_NE(rows[0].query.find("&fr=" + std::to_string(fr) + "&&oo=0&to="), std::string::npos) << rows[0].query;
    EXPECT_EQ(rows[0].queryValue("test"), "1");
    EXPECT_EQ(rows[0].queryValue("app"), kAppId);

    // 60.5 s covers one minute tick, so to becomes fr + 60 while fr stays. Another 60 s gives fr +
    // 120.
    step(60.5);
    rows = sessionRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(number(rows[0], "fr"), fr);
    EXPECT_EQ(number(rows[0], "to"), fr + 60);
    step(60);
    EXPECT_EQ(number(sessionRows()[0], "to"), fr + 120);
    EXPECT_TRUE(endpoints.sessions().empty()) << "the running session's row is never sent";
}

// The minute is the run loop's: it goes on while the window lacks the focus,
// the director paused and no frame drawn.
TEST_F(TMAdSessionTest, TheMinuteGoesOnWhileNoFrameRuns)
{
    start();
    const long long fr = number(sessionRows()[0], "fr");
    director->pause();
    // With the clock fixed at fr + 61, the update written during the paused run loop must read
    // exactly that value.
    CorvaneClock::fix(static_cast<std::time_t>(fr + 61));
    runLoopFor(60.5);
    director->resume();
    EXPECT_EQ(number(sessionRows()[0], "to"), fr + 61);
}

TEST_F(TMAdSessionTest, TheBackgroundEndsTheSessionAndTheForegroundSendsIt)
{
    start();
    long long fr = number(sessionRows()[0], "fr");
    step(30);
    TMAdManager::shareTMAdManager().enterBackground();
    EXPECT_FALSE(TMAdManager::shareTMAdManager().session()->isRunning());
    // Ending the session writes one last update, so to is fr + 30 even though no minute tick came.
    EXPECT_EQ(number(sessionRows()[0], "to"), fr + 30) << "the end brings the row up to date";
    step(120);
    EXPECT_EQ(number(sessionRows()[0], "to"), fr + 30) << "no update in the background";

    // The foreground opens a new row 150 s after fr: 30 s of running plus 120 s in the background.
    // The ended row is sent after that.
    beginSession([] { TMAdManager::shareTMAdManager().enterForeground(); });
    std::vector<RecordedRequest> rows = sessionRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(number(rows[1], "fr"), fr + 150);
    step(2);

    std::vector<RecordedRequest> sent = endpoints.sessions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "GET");
    EXPECT_EQ(number(sent[0], "fr"), fr);
    EXPECT_EQ(number(sent[0], "to"), fr + 30);
    EXPECT_TRUE(endpoints.refused().empty());
    rows = sessionRows();
    ASSERT_EQ(rows.size(), 1u) << "the sent row is gone";
    EXPECT_EQ(number(rows[0], "fr"), fr + 150);
}

TEST_F(TMAdSessionTest, RowsWaitThroughAnOfflineSpellAndLeaveWhenTheNetworkComesBack)
{
    start();
    endpoints.answerSessions(brokenOff());
    // newSession ends the launch's session so its row can be sent. Against the broken answer that
    // send is tried once, and the row is kept next to the new one.
    newSession();
    step(2);
    ASSERT_EQ(endpoints.sessions().size(), 1u) << "tried once";
    EXPECT_EQ(sessionRows().size(), 2u) << "and kept";

    // The third argument 1 lets setenv overwrite the status. With no network for 2 s nothing is
    // sent, and after wifi returns the same query goes out again within 3 s.
    setenv("VELORIN_SETTING_NetworkStatus", "none", 1);
    step(2);
    endpoints.answerSessions(json("{}"));
    setenv("VELORIN_SETTING_NetworkStatus", "wifi", 1);
    step(3);
    ASSERT_EQ(endpoints.sessions().size(), 2u) << "sent again once the network came back";
    EXPECT_EQ(endpoints.sessions()[1].query, endpoints.sessions()[0].query);
    EXPECT_EQ(sessionRows().size(), 1u);
}

TEST_F(TMAdSessionTest, ALaterLaunchSendsTheLastSessionOfTheEarlierOne)
{
    start();
    long long fr = number(sessionRows()[0], "fr");
    // 90 s holds only one minute tick, so the last stored update is fr + 60, and the final 30 s
    // are lost at the purge.
    step(90);
    // The process ends without a trip to the background.
    TessimoAd::purge();
    step(10);
    start();
    step(2);

    std::vector<RecordedRequest> sent = endpoints.sessions();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(number(sent[0], "fr"), fr);
    EXPECT_EQ(number(sent[0], "to"), fr + 60) << "the last minute's update";
    ASSERT_EQ(sessionRows().size(), 1u);
    // The new launch's row starts 100 s after the first: 90 s of running plus 10 s before the
    // restart.
    EXPECT_EQ(number(sessionRows()[0], "fr"), fr + 100);
}

} // namespace
