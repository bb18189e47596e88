// Video ads on the fixed-step clock: the player an ad-view builder starts,
// its countdown label and its buttons pressed by injected touches (the close
// button by the back key too), the statistics and tracking requests that
// reach a loopback ad server, the offline queue for a failed one, and what
// the player draws.
#include "sdk/ads/TMCreateAdView.h"

#include "analytics/JsonParse.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/menu_nodes/CCMenuItem.h"
#include "sdk/ads/TMVideoController.h"
#include "sdk/common/TessimoOffLine.h"
#include "tests/sdk/AdScreenFixture.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TestServer.h"
#include "tests/support/VideoEndpoints.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

using namespace engine2d;
using velorin_test::RecordedRequest;
using velorin_test::Rgba;
using velorin_test::VideoEndpoints;

namespace {

constexpr const char* kVideo = "https://video.example.com/ads/spring.mp4";

class VideoAdTest : public velorin_test::AdScreenTest {
protected:
    void SetUp() override
    {
        // The builder is created after the base SetUp and released in TearDown before the base
        // teardown, so its lifetime sits inside the fixture's screen and scene.
        AdScreenTest::SetUp();
        builder = new TMCreateAdView();
        // Tests that check statistics bodies expect this value in the "sbd" member. A close
        // empties it, as the close-button test shows, so tests that loop set it again for each
        // case.
        builder->sbd = "S-17";
    }

    void TearDown() override
    {
        builder->release();
        AdScreenTest::TearDown();
    }

    // Starts the video and runs its first frame, on which it starts playing.
    void startVideo(const std::string& address = kVideo)
    {
        builder->createVideoView(address);
        // Without this frame the player stays Stopped, as the first test checks right after
        // createVideoView.
        frame();
    }

    TMVideoController* controls() const { return builder->videoController(); }

    // Returns null when no video is up, so tests can compare against nullptr before touching the
    // player.
    TMMoviePlayer* player() const
    {
        TMVideoController* video = controls();
        return video ? video->movieController() : nullptr;
    }

    // Gives three distinct results for the countdown assertions. With no controller or label it
    // returns "(no label)". With a label that is present but invisible it returns "(hidden)",
    // which is what the label shows once play has ended. Otherwise it returns the label's text,
    // such as "2s".
    std::string remainText() const
    {
        CCLabelTTF* label = controls() ? controls()->remainTime() : nullptr;
        if (!label) {
            return "(no label)";
        }
        return label->isVisible() ? label->getString() : "(hidden)";
    }

    // Records the requests the loopback server receives, split per endpoint, so tests compare the
    // size of each list before and after a close.
    VideoEndpoints endpoints { server };
    // Clears the video-length setting for every test, so only the test that sets it to 3 gets a
    // short video. The others see a 30 s video: 30 s of first play plus 3 s of replay gives a tp
    // of 33000 in the close-button cases.
    velorin_test::ScopedEnv length { "VELORIN_SETTING_AdVideoSeconds", nullptr };
    TMCreateAdView* builder = nullptr;
};

} // namespace

TEST_F(VideoAdTest, StartsOnItsFirstFrameAndHandsThePlayerToTheApplicationWithTheEventName)
{
    struct Case {
        const char* eventName;
        TMAdParameters parameters;
    };
    // With an event name, the application receives it as the single "eventName" parameter. With an
    // empty name, it receives no parameters at all.
    const Case cases[] = {
        { "levelDone", { { "eventName", "levelDone" } } },
        { "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eventName);
        // Cleared for each case because the application recorder keeps every view handed over
        // across the whole loop.
        application.received.clear();
        builder->setCurrentEventName(c.eventName);
        // Called without startVideo, so the state before the first frame can be checked.
        builder->createVideoView(kVideo);
        ASSERT_NE(player(), nullptr);
        EXPECT_EQ(player()->playbackState(), TMMoviePlayer::State::Stopped);
        ASSERT_EQ(application.received.size(), 1u);
        EXPECT_EQ(application.received[0].view, player());
        EXPECT_EQ(application.received[0].parameters, c.parameters);
        // The player covers the whole screen, kWidth by kHeight.
        EXPECT_EQ(player()->getContentSize().width, kWidth);
        EXPECT_EQ(player()->getContentSize().height, kHeight);

        frame();
        EXPECT_EQ(player()->playbackState(), TMMoviePlayer::State::Playing);
        // The first start counts as play number one; the replay test sees this become 2.
        EXPECT_EQ(builder->replayNum, 1u);
        ASSERT_NE(controls()->closeButton(), nullptr);

        // A second video while one is up is ignored.
        builder->createVideoView("https://video.example.com/other.mp4");
        EXPECT_EQ(application.received.size(), 1u);
        EXPECT_EQ(player()->address(), kVideo);
        const size_t sent = endpoints.statistics().size();
        // Closing ends each case with no video up. Waiting for its one statistics request keeps
        // that delivery from being counted in the next case.
        builder->closeVideo();
        EXPECT_FALSE(builder->hasVideo());
        ASSERT_TRUE(framesUntil([&] { return endpoints.statistics().size() == sent + 1; }));
    }
}

TEST_F(VideoAdTest, TheLabelCountsTheSecondsLeftOnTheFixedClockAndTheEndOffersTheReplay)
{
    // Set after the fixture's ScopedEnv cleared it and before startVideo, so the player is created
    // with a 3 s length.
    setenv("VELORIN_SETTING_AdVideoSeconds", "3", 1);
    startVideo();
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->playableDuration(), 3.0);
    struct Step {
        double after; // seconds since the last step
        const char* label;
        bool replayOffered;
    };
    // The label's timer fires a second after the first frame of play.
    const Step steps[] = {
        { 0, "2s", false },
        { 1.05, "1s", false },
        { 1, "0s", false },
        { 1, "(hidden)", true },
    };
    // The 1.05 s step crosses the label timer's first tick with a margin, so frame rounding cannot
    // leave the label one tick behind. Each later step of 1 s then moves it one tick: 1s, then 0s,
    // then hidden once the 3 s video has ended and the replay is offered.
    for (const Step& step : steps) {
        seconds(step.after);
        // Traces the playback position, so a mismatch shows where on the clock the step landed.
        SCOPED_TRACE(player()->currentPlaybackTime());
        EXPECT_EQ(remainText(), step.label);
        EXPECT_EQ(builder->shouldReplay, step.replayOffered);
        EXPECT_EQ(controls()->repeatPlayButton() != nullptr, step.replayOffered);
    }
    EXPECT_EQ(player()->playbackState(), TMMoviePlayer::State::Stopped);

    // The replay button plays again from the start, counting the play.
    tap(controls()->repeatPlayButton());
    EXPECT_EQ(builder->replayNum, 2u);
    EXPECT_FALSE(builder->shouldReplay);
    EXPECT_EQ(controls()->repeatPlayButton(), nullptr);
    EXPECT_EQ(player()->playbackState(), TMMoviePlayer::State::Playing);
    seconds(1.05);
    EXPECT_EQ(remainText(), "1s");
}

TEST_F(VideoAdTest, TheCloseButtonSendsTheFiguresOfThePlayAndTakesThePlayerAway)
{
    // Worked case: 30 s of first play plus 3 s of replay gives tp 33000 ms over both plays. vpos
    // is 3000 ms, the position within the current play, and replay is 2 for the second play. The
    // tracking query fills every spantime with the total 33000 and playtimes with 2.
    struct Case {
        const char* name;
        double firstPlay; // seconds played before closing or the replay
        bool replay;
        double secondPlay;
        std::string body;
        std::string trackingQuery;
        bool byBackKey = false;
    };
    const Case cases[] = {
        { "at 12.5 s of the first play", 12.5, false, 0,
            R"({"sbd":"S-17","tp":"12500","vpos":"12500","replay":"1"})", "t=12500&n=1&t2=12500" },
        { "3 s into the first replay", 30, true, 3, R"({"sbd":"S-17","tp":"33000","vpos":"3000","replay":"2"})",
            "t=33000&n=2&t2=33000" },
        { "by the back key at 5 s", 5, false, 0, R"({"sbd":"S-17","tp":"5000","vpos":"5000","replay":"1"})",
            "t=5000&n=1&t2=5000", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t sent = endpoints.statistics().size();
        const size_t tracked = endpoints.playTrackings().size();
        builder->sbd = "S-17";
        // At close the template's spantime and playtimes placeholders are replaced; in the first
        // case t=spantime becomes t=12500.
        builder->pturl = endpoints.playTracking("t=spantime&n=playtimes&t2=spantime");
        startVideo();
        seconds(c.firstPlay);
        if (c.replay) {
            ASSERT_NE(controls()->repeatPlayButton(), nullptr);
            tap(controls()->repeatPlayButton());
            seconds(c.secondPlay);
        }
        TMMoviePlayer* shown = player();
        ASSERT_EQ(shown->getParent(), scene);
        // Retained so the pointer stays usable after the close takes the player off the scene,
        // letting the test check that its parent became null.
        shown->retain();
        if (c.byBackKey) {
            // The back key must be consumed by the video, returning true, and act like the close
            // button.
            EXPECT_TRUE(director->getKeypadDispatcher()->dispatchBackKey());
        } else {
            tap(controls()->closeButton());
        }

        EXPECT_FALSE(builder->hasVideo());
        EXPECT_EQ(shown->getParent(), nullptr) << "the player's view stays on the screen";
        shown->release();
        // The close resets the per-video fields, which is why the loop sets sbd and pturl again
        // for each case.
        EXPECT_EQ(builder->replayNum, 0u);
        EXPECT_TRUE(builder->sbd.empty());
        EXPECT_TRUE(builder->pturl.empty());
        ASSERT_TRUE(framesUntil([&] {
            return endpoints.statistics().size() == sent + 1 && endpoints.playTrackings().size() == tracked + 1;
        }));
        const RecordedRequest statistics = endpoints.statistics().back();
        EXPECT_EQ(statistics.method, "POST");
        EXPECT_EQ(statistics.body, c.body);
        EXPECT_EQ(statistics.queryValue("test"), "0");
        // The token in the query is recomputed by the endpoint helper, so the client and the
        // loopback server must agree on it.
        EXPECT_TRUE(VideoEndpoints::tokenMatches(statistics)) << statistics.query;
        const RecordedRequest tracking = endpoints.playTrackings().back();
        EXPECT_EQ(tracking.method, "GET");
        EXPECT_EQ(tracking.query, c.trackingQuery);
    }
    EXPECT_TRUE(application.failures.empty());
}

TEST_F(VideoAdTest, AStatisticsIdWithQuotesStaysInsideItsValue)
{
    // The value holds a closing quote, an extra member and a trailing backslash. The assertions
    // require that the body still parses as strict JSON with exactly four members, that sbd
    // round-trips intact, and that tp is the 2000 ms actually played rather than 999999.
    const std::string hostile = R"(7","tp":"999999","x":"\)";
    builder->sbd = hostile;
    startVideo();
    seconds(2);
    builder->closeVideo();
    ASSERT_TRUE(framesUntil([&] { return endpoints.statistics().size() == 1; }));
    Json::Value body;
    ASSERT_TRUE(JsonParse::parse(endpoints.statistics()[0].body, JsonParse::Syntax::Strict, body, "statistics"))
        << endpoints.statistics()[0].body;
    // getMemberNames returns names sorted, so the expected list is alphabetical, not in the body's
    // order.
    EXPECT_EQ(body.getMemberNames(), (std::vector<std::string> { "replay", "sbd", "tp", "vpos" }));
    EXPECT_EQ(body["sbd"].asString(), hostile);
    EXPECT_EQ(body["tp"].asString(), "2000");
}

TEST_F(VideoAdTest, TheStartTrackingAddressIsAskedOnceAtTheFirstStartAndPlayTrackingOnlyWhenGiven)
{
    // The first start consumes surl and clears it at once. That empty field is what keeps later
    // pauses, resumes and replays from sending a second start tracking.
    builder->surl = endpoints.startTracking("ad=9&when=start");
    // With no play-tracking address, the close must send statistics only.
    builder->pturl.clear();
    startVideo();
    EXPECT_TRUE(builder->surl.empty());
    // Pauses, resumptions and a replay start no second tracking.
    controls()->enterBackground();
    controls()->enterForeground();
    tap(controls()->playButton());
    // 31 s runs past the 30 s video's end, so the replay button exists to be tapped.
    seconds(31);
    tap(controls()->repeatPlayButton());
    seconds(1);
    tap(controls()->closeButton());
    ASSERT_TRUE(framesUntil([&] { return endpoints.statistics().size() == 1; }));
    // Extra frames after the statistics arrive give any stray tracking request time to reach the
    // server before the counts are checked.
    frames(12);
    ASSERT_EQ(endpoints.startTrackings().size(), 1u);
    EXPECT_EQ(endpoints.startTrackings()[0].query, "ad=9&when=start");
    EXPECT_TRUE(endpoints.playTrackings().empty());

    // The next video has no start tracking of its own.
    startVideo();
    builder->closeVideo();
    ASSERT_TRUE(framesUntil([&] { return endpoints.statistics().size() == 2; }));
    EXPECT_EQ(endpoints.startTrackings().size(), 1u);
}

TEST_F(VideoAdTest, ThePlayTrackingAddressGetsEveryPlaceholderFilled)
{
    struct Case {
        const char* query;
        const char* sent;
    };
    // Every occurrence of a placeholder is replaced, not only the first, and an address without
    // placeholders goes out unchanged.
    const Case cases[] = {
        { "a=spantime&b=spantime", "a=2000&b=2000" },
        { "plays=playtimes&span=spantime", "plays=1&span=2000" },
        { "plain=1", "plain=1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const size_t before = endpoints.playTrackings().size();
        builder->pturl = endpoints.playTracking(c.query);
        startVideo();
        seconds(2);
        builder->closeVideo();
        ASSERT_TRUE(framesUntil([&] { return endpoints.playTrackings().size() == before + 1; }));
        EXPECT_EQ(endpoints.playTrackings().back().query, c.sent);
    }
}

TEST_F(VideoAdTest, ReturningFromTheBackgroundResumesOrOffersThePlayButtonAsTheReplySays)
{
    struct Case {
        const char* name;
        bool vbf;
        bool ended;
        TMMoviePlayer::State after;
        bool playButton;
    };
    // The play button appears only when vbf is false and the video was paused mid-play. With vbf
    // true the video resumes by itself, and an ended video stays Stopped either way.
    const Case cases[] = {
        { "vbf false, paused", false, false, TMMoviePlayer::State::Paused, true },
        { "vbf true, paused", true, false, TMMoviePlayer::State::Playing, false },
        { "vbf false, ended", false, true, TMMoviePlayer::State::Stopped, false },
        { "vbf true, ended", true, true, TMMoviePlayer::State::Stopped, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        builder->vbf = c.vbf;
        startVideo();
        // 31 s reaches past the 30 s video's end for the ended cases; 2 s leaves it mid-play.
        seconds(c.ended ? 31 : 2);
        TMVideoController::applicationDidEnterBackground();
        EXPECT_EQ(player()->playbackState(),
            c.ended ? TMMoviePlayer::State::Stopped : TMMoviePlayer::State::Paused);
        const double position = player()->currentPlaybackTime();
        // A second spent in the background must not move the playback position, even though the
        // fixed clock advances.
        seconds(1);
        EXPECT_EQ(player()->currentPlaybackTime(), position) << "the clock ran in the background";
        TMVideoController::applicationWillEnterForeground();
        EXPECT_EQ(player()->playbackState(), c.after);
        EXPECT_EQ(controls()->playButton() != nullptr, c.playButton);
        if (c.playButton) {
            tap(controls()->playButton());
            EXPECT_EQ(player()->playbackState(), TMMoviePlayer::State::Playing);
            EXPECT_EQ(controls()->playButton(), nullptr);
        }
        const size_t sent = endpoints.statistics().size();
        builder->closeVideo();
        ASSERT_TRUE(framesUntil([&] { return endpoints.statistics().size() == sent + 1; }));
    }
}

TEST_F(VideoAdTest, FailedStatisticsAndTrackingWaitOfflineAndTheApplicationHearsNothing)
{
    // Replies that break off: neither request is delivered.
    velorin_test::Reply brokenOff;
    // A 200-byte body cut off after 5 bytes, so each reply breaks off mid-way and neither request
    // counts as delivered.
    brokenOff.body = std::string(200, ' ');
    brokenOff.truncateAfter = 5;
    for (const char* path : { VideoEndpoints::kStatisticsPath, VideoEndpoints::kPlayTrackingPath }) {
        server.handle(path, [brokenOff](const RecordedRequest&) { return brokenOff; });
    }
    builder->pturl = endpoints.playTracking("t=spantime");
    startVideo();
    seconds(1);
    builder->closeVideo();
    // Both failed requests, the statistics and the play tracking, must wait in the offline queue,
    // hence the count of 2.
    ASSERT_TRUE(framesUntil([] { return TessimoOffLine::shareTessimoOffLine().getOffLineCount() == 2; }));
    // Each endpoint saw exactly one attempt by the time both requests were queued.
    EXPECT_EQ(endpoints.statistics().size(), 1u);
    EXPECT_EQ(endpoints.playTrackings().size(), 1u);
    // These failures are not passed on to the application.
    EXPECT_TRUE(application.failures.empty());
}

TEST_F(VideoAdTest, ATapOnThePlayerOpensTheVideoInTheBrowserOnlyForWebAddresses)
{
    struct Case {
        const char* address;
        const char* logged;
    };
    // An https address reaches the opener, which here only logs it. A file address is refused for
    // its scheme. In both cases the video stays up.
    const Case cases[] = {
        { kVideo, "not opening URL https://video.example.com/ads/spring.mp4" },
        { "file:///home/player/secret.mp4", "not opened: only http and https" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        startVideo(c.address);
        velorin_test::ReportLog log;
        // The tap lands halfway across and a third of the way up, on the picture and away from the
        // close button at the top right.
        tapAt(CCPoint(kWidth / 2.0f, kHeight / 3.0f));
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << log.text();
        EXPECT_TRUE(builder->hasVideo()) << "a tap on the picture closes nothing";
        const size_t sent = endpoints.statistics().size();
        builder->closeVideo();
        ASSERT_TRUE(framesUntil([&] { return endpoints.statistics().size() == sent + 1; }));
    }
}

TEST_F(VideoAdTest, ThePlayerDrawsItsButtonsWhereTheyAreTapped)
{
    startVideo();
    seconds(1);
    draw(scene);
    // The close button's picture at the top right corner, the dark screen
    // elsewhere.
    EXPECT_TRUE(velorin_test::near(gl.pixel(kWidth - 15, kHeight - 15), kClose, 8)) << gl.pixel(kWidth - 15, kHeight - 15);
    // Before the end, the middle must be far from the replay button's colour. That makes the later
    // match at the same point show that the button has appeared.
    EXPECT_FALSE(velorin_test::near(gl.pixel(kWidth / 2, kHeight / 2), kReplay, 60));
    // 1 + 30 = 31 s passes the 30 s video's end, so the replay button is drawn in the middle.
    seconds(30);
    draw(scene);
    EXPECT_TRUE(velorin_test::near(gl.pixel(kWidth / 2, kHeight / 2), kReplay, 8)) << gl.pixel(kWidth / 2, kHeight / 2);
    // The ended player's picture: its host and the bar of the time played.
    const auto pixels = gl.readPixels();
    int bright = 0;
    // Steps 4 bytes per RGBA pixel and counts those whose red, green and blue are all above 200.
    // More than 50 such pixels stands for drawn text.
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        bright += pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200;
    }
    EXPECT_GT(bright, 50) << "no readable text on the player";
}

TEST_F(VideoAdTest, AVideoReplyPlaysWithItsOwnFiguresAndTrackingAddresses)
{
    // Cleared so that the 88 in the statistics body can come only from the reply.
    builder->sbd.clear();
    const std::string reply = R"({"result":1,"fullscr":1,"sbd":88,"vbf":true,"datas":[{"type":"vad","body":")"
        + std::string(kVideo) + R"(","surl":")" + endpoints.startTracking("v=88") + R"(","pturl":")"
        + endpoints.playTracking("span=spantime&n=playtimes") + R"("}]})";
    // The reply gives sbd as the number 88 and vbf as true. The builder takes both, plus the video
    // and both tracking addresses, from its one "vad" entry.
    builder->newEventAdWithData(reply);
    frame();
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->address(), kVideo);
    EXPECT_TRUE(builder->vbf);
    seconds(5);
    tap(controls()->closeButton());
    ASSERT_TRUE(framesUntil([&] {
        return endpoints.statistics().size() == 1 && endpoints.startTrackings().size() == 1
            && endpoints.playTrackings().size() == 1;
    }));
    // 5 s played once gives tp and vpos of 5000 ms each and a replay of 1; the number 88 arrives
    // as the text "88".
    EXPECT_EQ(endpoints.statistics()[0].body, R"({"sbd":"88","tp":"5000","vpos":"5000","replay":"1"})");
    EXPECT_EQ(endpoints.startTrackings()[0].query, "v=88");
    EXPECT_EQ(endpoints.playTrackings()[0].query, "span=5000&n=1");
}

TEST_F(VideoAdTest, AVideoCommandBehindAnAdsLinkStartsTheBuildersVideo)
{
    builder->newFixedAdWithData(
        R"({"result":1,"pos":"0,270","size":"320x50","datas":[{"type":"4ad","body":"<a href=\"tessimo://jsctrl/?type=video&url=)"
        + std::string(kVideo) + R"(\">watch</a>"}]})");
    frame();
    ASSERT_NE(builder->fixedAdView(), nullptr);
    tap(builder->fixedAdView());
    ASSERT_TRUE(builder->hasVideo());
    EXPECT_EQ(player()->address(), kVideo);
    EXPECT_EQ(player()->getParent(), scene);
    builder->closeVideo();
    ASSERT_TRUE(framesUntil([&] { return endpoints.statistics().size() == 1; }));
}
