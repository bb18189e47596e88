/*
 * Checks the fixed-ad cycle on the stepped engine clock. A manual or automatic request sends one
 * impression to the fake endpoints. The reply's req-interval, the published impression duration,
 * and failed or unusable replies then decide when the next impression goes out. Each test starts
 * the library through the AdLibraryTest fixture, primes the impression reply, reopens the request
 * gate with setShouldRequest where a case needs it, then steps time and counts recorded
 * impressions. The fixture's helper turns that count into a measured delay, so most expectations
 * compare elapsed seconds with a cycle length within a small tolerance.
 */
#include "tests/sdk/AdLibraryTest.h"

#include "sdk/ads/TMAdFixed.h"
#include "sdk/ads/TMBasicData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velorin_test::AdEndpoints;
using velorin_test::AdLibraryTest;

// Both helpers read the endpoint record afresh on each call, so they see requests recorded during
// the last step.
class TMAdFixedTest : public AdLibraryTest {
protected:
    std::size_t impressionCount() const { return endpoints.impressions().size(); }

    // Steps until the next impression request arrives (at most limit
    // seconds) and gives the time it took, in seconds of the engine's clock.
    double secondsToNextImpression(double limit)
    {
        // The baseline is taken before stepping, so an impression already recorded does not end
        // the wait.
        std::size_t before = impressionCount();
        double elapsed = 0;
        // The loop stops after the first 0.1 s step that brings a new impression, so the result is
        // a multiple of 0.1 up to float rounding. If none arrives it returns about limit; for
        // example a limit of 80 gives roughly 80, which lies outside every tolerance used below.
        while (impressionCount() == before && elapsed < limit) {
            step(0.1);
            elapsed += 0.1;
        }
        return elapsed;
    }
};

TEST_F(TMAdFixedTest, TheFixedAdIsAskedAgainAfterItsDisplayInterval)
{
    struct Case {
        int reqInterval;
        double cycle;
    };
    // Each pair is the reply's req-interval and the cycle the test expects. An interval of 15 or
    // 600 is expected to be used as given. An interval of 10 or 700 is expected to give a 75 s
    // cycle.
    const Case cases[] = { { 10, 75 }, { 15, 15 }, { 600, 600 }, { 700, 75 } };
    // One start serves every case, so each case primes its own reply and reopens the gate that the
    // previous case's request closed.
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reqInterval);
        endpoints.answerImpressions(json(AdEndpoints::adReply(test.reqInterval)));
        TMAdFixed::setShouldRequest();
        std::size_t before = impressionCount();
        TessimoAd::requestFixedAd();
        step(0.1);
        // ASSERT ends the case when the first impression is missing, because the timings measured
        // after it would mean nothing.
        ASSERT_EQ(impressionCount(), before + 1);
        // Two cycles in a row are measured to show that the timer arms itself again. The limit of
        // cycle + 5 leaves room for the wait, and 0.3 s absorbs the 0.1 s step size.
        EXPECT_NEAR(secondsToNextImpression(test.cycle + 5), test.cycle, 0.3);
        EXPECT_NEAR(secondsToNextImpression(test.cycle + 5), test.cycle, 0.3) << "and again";
    }
}

// The cycle runs on the run loop's timers: the ad is asked for again while
// the window lacks the focus, the director paused and no frame drawn.
TEST_F(TMAdFixedTest, TheFixedAdIsAskedAgainWhileNoFrameRuns)
{
    start();
    endpoints.answerImpressions(json(AdEndpoints::adReply(15)));
    TMAdFixed::setShouldRequest();
    const std::size_t before = impressionCount();
    TessimoAd::requestFixedAd();
    step(0.1);
    ASSERT_EQ(impressionCount(), before + 1);
    // With the director paused no frame is drawn, so only the run loop's timers can drive the
    // second request.
    director->pause();
    // 14.5 s stays just under the 15 s interval of the reply, so no second impression may exist
    // yet.
    runLoopFor(14.5);
    settle();
    EXPECT_EQ(impressionCount(), before + 1);
    // One more second passes the 15 s mark, and deliverUntil then waits for the second impression
    // to be recorded.
    runLoopFor(1.0);
    EXPECT_TRUE(deliverUntil([&] { return impressionCount() == before + 2; }));
    // Resumes the director, which the pause above left stopped.
    director->resume();
}

TEST_F(TMAdFixedTest, TheImpressionNamesTheAdInBase64)
{
    start(true);
    TessimoAd::requestFixedAd();
    step(0.1);
    // A zero delay makes the automatic request, whose n value differs from the manual one's.
    TessimoAd::requestFixedAdWithDelay(0);
    step(0.1);

    auto impressions = endpoints.impressions();
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0].method, "GET");
    // Both n values are compared as fixed base64 strings.
    EXPECT_EQ(impressions[0].queryValue("n"), "Zml4ZWRBZE5hbWU=");
    EXPECT_EQ(impressions[1].queryValue("n"), "Zml4ZWRBZE5hbWVfQXV0bw==");
    for (const auto& impression : impressions) {
        EXPECT_EQ(impression.queryValue("app"), kAppId);
        EXPECT_EQ(impression.queryValue("test"), "1");
    }
    // No request went to an endpoint that refused it.
    EXPECT_TRUE(endpoints.refused().empty());
}

TEST_F(TMAdFixedTest, TheAutomaticAdShowsForTheImpressionDurationAndComesBackAfterTheInterval)
{
    struct Case {
        int reqInterval;
        int impressDuration;
        double comesBack; // after it went
    };
    // comesBack is measured from the dismissal. The pairs 75/15 and 100/40 give 60, which is the
    // interval less the duration. The pair 300/20 gives 280, also the interval less the duration.
    // The pair 20/30 is also expected back after 60.
    const Case cases[] = { { 75, 15, 60 }, { 20, 30, 60 }, { 100, 40, 60 }, { 300, 20, 280 } };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.reqInterval) + " / " + std::to_string(test.impressDuration));
        // Each case purges the library and clears the delegate before it publishes the duration.
        // The fresh start then reads that duration, and the ASSERT below confirms it arrived as
        // fixedAdRequestInterval.
        TessimoAd::purge();
        delegate.clear();
        switching.publish(test.impressDuration, false);
        start();
        ASSERT_EQ(TMBasicData::shareTMBasicData().fixedAdRequestInterval(), test.impressDuration);
        endpoints.answerImpressions(json(AdEndpoints::adReply(test.reqInterval)));
        std::size_t before = impressionCount();
        TessimoAd::requestFixedAdWithDelay(0);
        step(0.1);
        ASSERT_EQ(impressionCount(), before + 1);
        ASSERT_EQ(delegate.received.size(), 1u);
        EXPECT_EQ(delegate.received[0].parameters.at("eventName"), "fixedAdName_Auto");

        // 0.4 s before the duration ends, nothing has been dismissed. 0.6 s later, 0.2 s past the
        // duration, exactly one dismissal must be recorded.
        step(test.impressDuration - 0.4);
        EXPECT_TRUE(delegate.dismissed.empty());
        step(0.6);
        ASSERT_EQ(delegate.dismissed.size(), 1u) << "the impression ended";
        EXPECT_NEAR(secondsToNextImpression(test.comesBack + 5), test.comesBack, 0.4);
    }
}

TEST_F(TMAdFixedTest, ARequestWithinTheGateWaitsForItAndTheAdComesBack)
{
    start();
    endpoints.answerImpressions(json(AdEndpoints::adReply(30)));
    TessimoAd::requestFixedAd();
    step(1);
    ASSERT_EQ(impressionCount(), 1u);
    ASSERT_EQ(delegate.received.size(), 1u);

    // The second manual request dismisses the shown ad at once, but its impression waits. At 4.5 s
    // after the first request there is still one impression, and at 5.5 s there are two, so the
    // gate opens between those points.
    TessimoAd::requestFixedAd();
    EXPECT_EQ(delegate.dismissed.size(), 1u) << "the old ad goes first";
    step(3.5);
    EXPECT_EQ(impressionCount(), 1u) << "held back while the gate is closed";
    step(1);
    EXPECT_EQ(impressionCount(), 2u) << "sent once the gate opened";
    EXPECT_EQ(delegate.received.size(), 2u) << "so an ad is up again";
}

TEST_F(TMAdFixedTest, TheAutomaticAdIsAskedForWhateverTheGate)
{
    start();
    endpoints.answerImpressions(json(AdEndpoints::adReply(30)));
    TessimoAd::requestFixedAd();
    step(0.5);
    // The manual request has closed the gate, yet the automatic request below still sends its
    // impression.
    ASSERT_FALSE(TMAdFixed::shouldRequest());

    TessimoAd::requestFixedAdWithDelay(0);
    step(0.1);
    EXPECT_EQ(impressionCount(), 2u);
}

TEST_F(TMAdFixedTest, AFailedRequestTellsTheApplicationAndTriesAgainAfter75Seconds)
{
    start();
    // brokenOff makes the impression request fail, and the delegate hears this as one failure
    // carrying code 101.
    endpoints.answerImpressions(brokenOff());
    TessimoAd::requestFixedAd();
    step(0.1);
    EXPECT_EQ(delegate.failures, std::vector<int> { 101 });

    // The retry is answered normally, so it comes about 75 s later and delivers exactly one ad.
    endpoints.answerImpressions(json(AdEndpoints::adReply(30)));
    EXPECT_NEAR(secondsToNextImpression(80), 75, 0.3);
    EXPECT_EQ(delegate.received.size(), 1u);
}

TEST_F(TMAdFixedTest, UnusableRepliesAreAskedAgainAfter75Seconds)
{
    struct Case {
        const char* what;
        velorin_test::Reply reply;
        bool logged; // a reply that is no JSON at all is named on the log
    };
    // Four kinds of unusable reply. Only the two that are not JSON at all are expected to add
    // exactly one log line. For the other two the log is not checked.
    const Case cases[] = {
        { "HTML", json("<html>maintenance</html>"), true },
        { "error page", json("busy", 500), true },
        { "a number", json("42"), false },
        { "wrong types", json(R"({"result":[],"pos":1,"size":{},"ad-act-ctrl":{"req-interval":"soon"}})"), false },
    };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        endpoints.answerImpressions(test.reply);
        TMAdFixed::setShouldRequest();
        // The log's line count before the request is the baseline for the logged check.
        std::size_t linesBefore = log.lines().size();
        TessimoAd::requestFixedAd();
        step(0.1);
        if (test.logged) {
            EXPECT_EQ(log.lines().size(), linesBefore + 1) << log.text();
        }
        EXPECT_NEAR(secondsToNextImpression(80), 75, 0.3);
        // delegate.received is never cleared in this loop, so staying empty shows that no case,
        // retries included, delivered an ad.
        EXPECT_TRUE(delegate.received.empty());
    }
}

TEST_F(TMAdFixedTest, RemovingTheAdDuringItsWaitCancelsTheNextRequest)
{
    struct Case {
        const char* what;
        double removeAt;
    };
    // While shown (the timer runs), and in the wait after it went.
    const Case cases[] = { { "shown", 5 }, { "waiting", 20 } };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        endpoints.answerImpressions(json(AdEndpoints::adReply(75)));
        std::size_t before = impressionCount();
        TessimoAd::requestFixedAdWithDelay(0);
        step(test.removeAt);
        TessimoAd::removeFixedAd();
        EXPECT_EQ(TessimoAd::fixedAd(), nullptr);
        // 100 s is longer than the 75 s interval, so without the cancellation a second impression
        // would be recorded. The count must stay one above the baseline.
        step(100);
        EXPECT_EQ(impressionCount(), before + 1);
    }
}

TEST_F(TMAdFixedTest, ADelayAboveZeroBecomesTheAnimationDelay)
{
    struct Case {
        double delay;
        double animationDelay;
    };
    // A positive delay is taken as the animation delay (2, 0.5). For 0 and -1 the test expects 2,
    // which is also what the first case set.
    const Case cases[] = { { 2, 2 }, { 0, 2 }, { -1, 2 }, { 0.5, 0.5 } };
    start();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.delay);
        TessimoAd::requestFixedAdWithDelay(test.delay);
        EXPECT_EQ(TMBasicData::shareTMBasicData().animationDelay(), test.animationDelay);
    }
    step(0.1);
}

} // namespace
