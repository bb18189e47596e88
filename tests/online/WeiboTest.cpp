// The Weibo game platform's client against the loopback platform: the call
// signatures (checked with the fixture's own code and known answers), the
// login view's page-load watcher with pasted addresses good and hostile,
// the stored session and its expiry, and the front's status sharing: nothing
// goes out before a login of the run, one signed upload and one alert after.
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/Clipboard.h"
#include "engine2d/platform/Keychain.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "engine2d/platform/UserDefaults.h"
#include "game/ports/ShellPort.h"
#include "online/weibo/ShareToSina.h"
#include "tests/game/effects/ScreenFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TestServer.h"
#include "tests/support/WeiboEndpoints.h"

using namespace engine2d;
using velorin_test::RecordedRequest;
using velorin_test::WeiboEndpoints;

namespace {

constexpr const char* kAppKey = "12345";
constexpr const char* kAppSecret = "s3cr3t";
// The user the loopback platform's redirect names; tokens carry it as their last
// underscore-separated part, and that part is what curruntID reports.
constexpr const char* kUserId = "1793452731";

struct ShownAlert {
    std::string message;
    std::string button;
};

// Records each alert's message and button instead of showing it, so tests can count alerts; the
// title is dropped.
class WeiboAlertShell : public ShellPort {
public:
    void showAlert(
        const std::string& /*title*/, const std::string& message, const std::string& button) override
    {
        alerts.push_back({ message, button });
    }
    std::vector<ShownAlert> alerts;
};

// Counts sign-ins and sign-outs and keeps each failure's message; a cancelled login arrives here
// as one failure with an empty message.
class LoginRecorder : public WBEngineDelegate {
public:
    void didLoginSuccessed() override { ++successes; }
    void loginOut() override { ++signOuts; }
    void didNotLogin(const std::string& message) override { failures.push_back(message); }
    int successes = 0;
    int signOuts = 0;
    std::vector<std::string> failures;
};

// Whole seconds since the epoch; tests build token issue times from it and expect an expiry of
// issue time plus lifetime.
long long unixNow() { return static_cast<long long>(std::time(nullptr)); }

class WeiboTest : public velorin_test::ScreenTest {
protected:
    // Clears the display variables so the login page is only logged, points the client's settings
    // at the loopback platform and installs the alert shell. The fixed user id 42 differs from
    // kUserId, so a request naming 42 takes it from the settings and one naming kUserId takes it
    // from the login.
    void SetUp() override
    {
        ScreenTest::SetUp();
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("VELORIN_SETTING_WeiboGameHost", platform.gameHost().c_str(), 1);
        setenv("VELORIN_SETTING_WeiboApiHost", platform.apiHost().c_str(), 1);
        setenv("VELORIN_SETTING_WeiboAppKey", kAppKey, 1);
        setenv("VELORIN_SETTING_WeiboAppSecret", kAppSecret, 1);
        setenv("VELORIN_SETTING_WeiboUserId", "42", 1);
        ShellPort::install(&shell);
    }

    // Purges the shared front and drains the main-thread queue while the recording shell is still
    // installed, then removes the shell and the settings SetUp made.
    void TearDown() override
    {
        ShareToSina::purgeSharedToSina();
        MainThreadQueue::drain();
        ShellPort::install(nullptr);
        for (const char* name :
            { "VELORIN_SETTING_WeiboGameHost", "VELORIN_SETTING_WeiboApiHost", "VELORIN_SETTING_WeiboAppKey",
                "VELORIN_SETTING_WeiboAppSecret", "VELORIN_SETTING_WeiboUserId" }) {
            unsetenv(name);
        }
        ScreenTest::TearDown();
    }

    // The redirect the platform's login page ends on for the player.
    std::string redirectFor(
        const std::string& loginPage, long long issued = unixNow(), long long lifetime = 3600)
    {
        // Defaults are evaluated per call, so each redirect is issued now with one hour of life,
        // and the tests expect issued plus 3600 as the engine's expiry.
        return platform.browse(loginPage, kUserId, issued, lifetime);
    }

    // Lets the replies of the calls in flight arrive.
    static void settle() { velorin_test::runFramesFor(0.3); }
    // Runs frames until done holds or 30 s pass; false on timeout, which callers turn into a
    // failed assertion.
    static bool waitFor(const std::function<bool()>& done)
    {
        return velorin_test::runFramesUntil(done, 30.0);
    }

    // One touch with id 0 begins and ends at the same spot. The view takes y counted from the top,
    // so the point's y is flipped: a point at y 10 is sent as kHeight minus 10.
    static void tap(const CCPoint& point)
    {
        int id = 0;
        float x = point.x;
        float y = kHeight - point.y;
        CCEGLView::sharedOpenGLView()->handleTouchesBegin(1, &id, &x, &y);
        CCEGLView::sharedOpenGLView()->handleTouchesEnd(1, &id, &x, &y);
    }

    // Declared before platform, which is built on it: members start in declaration order, so the
    // server exists when the endpoints take it.
    velorin_test::TestServer server;
    WeiboEndpoints platform { server, kAppKey, kAppSecret };
    WeiboAlertShell shell;
};

TEST_F(WeiboTest, SignaturesMatchTheKnownAnswersOnBothSides)
{
    WBGameCenterManager::sharedInstance()->getPlistInfo();
    const std::string session = "2.00abc_1700000000_1793452731";
    const std::string stamp = "1700000000123.000000";
    // Form i pairs with known answer i and with signing variant i; the third form alone carries
    // status, uid and secret.
    const WBGameApiManager::Params forms[] = {
        { { "session_key", session }, { "source", kAppKey }, { "timestamp", stamp }, { "platform_id", "3" },
            { "achv_id", "7" } },
        { { "source", kAppKey }, { "session_key", session }, { "rank_id", "2" }, { "value", "950" },
            { "timestamp", stamp }, { "platform_id", "3" } },
        { { "platform_id", "3" }, { "source", kAppKey }, { "session_key", session },
            { "status", "Big fish & more \xe9\xb1\xbc" }, { "uid", kUserId },
            { "secret", "e41eb70de2908c466dc0bc481c238ffe" }, { "timestamp", stamp } },
    };
    // Whether the platform-side signer escapes the values, again by index: only for the third
    // variant.
    const bool escapes[] = { false, false, true };
    auto clientSignature = [](std::size_t variant, const WBGameApiManager::Params& params) {
        return variant == 0 ? WBGameApiManager::generateSig(params)
            : variant == 1  ? WBGameApiManager::generateSig1(params)
                            : WBGameApiManager::generateSig2(params);
    };
    // forms and escapes hold three entries each, so the known answers must not hold more.
    for (std::size_t i = 0; i < std::size(velorin_test::known::kWeiboSign); ++i) {
        const auto& answer = velorin_test::known::kWeiboSign[i];
        SCOPED_TRACE(answer.variant);
        // The bare hash over the known signed text, apart from how that text is built.
        EXPECT_EQ(WBGameApiManager::digest(answer.signedText), answer.sha1);
        EXPECT_EQ(clientSignature(i, forms[i]), answer.sha1);
        // The client's values are optional; these forms hold only text, so each is unwrapped for
        // the platform-side signer, which takes plain pairs.
        std::vector<std::pair<std::string, std::string>> fields;
        for (const auto& [key, value] : forms[i]) {
            fields.emplace_back(key, *value);
        }
        EXPECT_EQ(WeiboEndpoints::signature(fields, escapes[i], kAppSecret), answer.sha1);
        // A value that is not text (the picture) stays out of the signed text.
        WBGameApiManager::Params withPicture = forms[i];
        // A valueless entry placed second must leave each variant's signature as before.
        withPicture.insert(withPicture.begin() + 1, { "pic", std::nullopt });
        EXPECT_EQ(clientSignature(i, withPicture), answer.sha1);
    }
    for (const auto& [text, sha1] : velorin_test::known::kSha1) {
        EXPECT_EQ(WBGameApiManager::digest(text), sha1) << text;
    }
}

TEST_F(WeiboTest, LoginPageAddressEscapesItsValues)
{
    // With no parameters the base address comes back unchanged, without a question mark; otherwise
    // values are escaped (ampersand, equals sign and space) and joined in the order given.
    EXPECT_EQ(WBOauthView::generateURL("http://h/oauth/auth/", {}), "http://h/oauth/auth/");
    EXPECT_EQ(WBOauthView::generateURL(
                  "http://h/oauth/auth/", { { "source", "a&b=c d" }, { "response_type", "ios" } }),
        "http://h/oauth/auth/?source=a%26b%3Dc%20d&response_type=ios");
    // The bare name without an equals sign is dropped, so three of the four remain, and values
    // come back unescaped.
    const auto params = WBOauthView::parseURLParams("a=1&b=%E9%B1%BC&novalue&c=x%26y");
    EXPECT_EQ(params.size(), 3u);
    EXPECT_EQ(params.at("b"), "\xe9\xb1\xbc");
    EXPECT_EQ(params.at("c"), "x&y");
    // An address with a fragment is read from the fragment even when it also has a query; a name
    // sitting in the path, with no query or fragment, yields nothing.
    EXPECT_TRUE(WBOauthView::addressParams("wyx://a#b=1").count("b"));
    EXPECT_EQ(WBOauthView::addressParams("wyx://a?q=1#access_token=t%5F1&b=2").at("access_token"), "t_1");
    EXPECT_EQ(WBOauthView::addressParams("wyx://a?access_token=t&b=2").at("access_token"), "t");
    EXPECT_TRUE(WBOauthView::addressParams("wyx://a/access_token=t").empty());
}

// A pasted address is read once, by exact parameter names, and that one
// reading decides both whether it is the login's redirect and whose token
// signs in: a name that merely contains "access_token" or "expires_in", a
// second token in the query or fragment, or an escaped name cannot slip
// another value past the checks.
TEST_F(WeiboTest, APastedAddressSignsInWithTheTokenItsParametersName)
{
    const long long issued = unixNow() - 60;
    const std::string a = "2.00a_" + std::to_string(issued) + "_111";
    const std::string b = "2.00b_" + std::to_string(issued) + "_222";
    struct Case {
        std::string address;
        const char* signedInAs; // empty: nobody
    };
    // Traced: only the exact names count, so fake_access_token and xaccess_token are ignored; of
    // two access_token entries the later wins (222); when a fragment is present it is read alone,
    // so the query's token is passed over and a fragment holding only state signs in nobody; the
    // escaped name and expires_in_s are no match, and without both exact names nobody signs in;
    // signal_code_x is not the close signal, so the token after it still signs in.
    const Case cases[] = {
        { "wyx://o?fake_access_token=" + a + "&access_token=" + b + "&expires_in=3600", "222" },
        { "wyx://o?access_token=" + a + "&xaccess_token=" + b + "&expires_in=3600", "111" },
        { "wyx://o#fake_access_token=" + a + "&expires_in=3600", "" },
        { "wyx://o#access%5Ftoken=" + a + "&expires_in=3600", "" },
        { "wyx://o?access_token=" + a + "&expires_in=3600#access_token=" + b + "&expires_in=3600", "222" },
        { "wyx://o?access_token=" + a + "&expires_in=3600#state=1", "" },
        { "wyx://o#access_token=" + a + "&access_token=" + b + "&expires_in=3600", "222" },
        // A lifetime named inside another name is not the lifetime.
        { "wyx://o#not_expires_in=99999999999&access_token=" + a + "&expires_in=3600", "111" },
        { "wyx://o#access_token=" + a + "&expires_in=3600&real_expires_in=99999999999", "111" },
        { "wyx://o#access_token=" + a + "&expires_in_s=3600", "" },
        // The close signal by its exact name only.
        { "wyx://o#signal_code_x=close&access_token=" + a + "&expires_in=3600", "111" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A fresh engine for each case, signed out again at the end, so no session carries over
        // into the next address.
        WBGameEngine engine(kAppKey, kAppSecret);
        LoginRecorder recorder;
        engine.setEngineDelegate(&recorder);
        engine.startAuthorize();
        ASSERT_NE(engine.oauthView(), nullptr);
        velorin_test::ReportLog log;
        engine.handleOpenURL(c.address);
        // An empty expected id means the address must sign in nobody.
        const bool signedIn = *c.signedInAs != '\0';
        EXPECT_EQ(recorder.successes, signedIn ? 1 : 0);
        // A refused address is no failed login: nothing reaches didNotLogin in any case.
        EXPECT_TRUE(recorder.failures.empty());
        EXPECT_EQ(engine.isSignning(), signedIn);
        EXPECT_EQ(engine.curruntID(), c.signedInAs);
        if (signedIn) {
            // The token's issue time plus the address's expires_in, as text: issued 1700000000
            // would give 1700003600.
            EXPECT_EQ(engine.expirationDate(), std::to_string(issued + 3600));
        }
        engine.signOut();
    }
}

TEST_F(WeiboTest, PageLoadWatcherSignsInOnlyFromTheLoginsOwnRedirect)
{
    enum Outcome { kSignedIn, kCancelled, kNothing };
    struct Case {
        const char* name;
        std::string address;
        Outcome outcome;
    };
    // Issued a minute ago so a one-hour lifetime is still running; tail is the token's issue and
    // user parts.
    const long long issued = unixNow() - 60;
    const std::string tail = "_" + std::to_string(issued) + "_" + kUserId;
    // The refusals, traced: a token must split into a prefix, a numeric issue time and a non-empty
    // user; the lifetime must be non-negative and its end must fit, and 2147000000 plus 9999999 is
    // 2156999999, past 2147483647; the session must not already have ended, and 1000000000 plus
    // 3600 lies long before now. Surrounding blanks are trimmed, an address that is not the
    // redirect is ignored, and the close page cancels.
    const Case cases[] = {
        { "the redirect's fragment",
            "wyx12345://oauth#access_token=2.00abc" + tail + "&expires_in=3600&refresh_token=r", kSignedIn },
        { "the redirect's query", "wyx12345://oauth?access_token=2.00abc" + tail + "&expires_in=3600",
            kSignedIn },
        { "blanks around a pasted address", "  wyx://o#access_token=x" + tail + "&expires_in=3600\n",
            kSignedIn },
        { "no token", "wyx12345://oauth#expires_in=3600&refresh_token=r", kNothing },
        { "an empty token", "wyx12345://oauth#access_token=&expires_in=3600", kNothing },
        { "a page that is not the redirect",
            "http://evil.example/#access_token=2.00abc" + tail + "&expires_in=3600", kNothing },
        { "a token without parts", "wyx://o#access_token=abcdef&expires_in=3600", kNothing },
        { "a token whose issue is no number",
            "wyx://o#access_token=a_b_" + std::string(kUserId) + "&expires_in=3600", kNothing },
        { "a token without a user", "wyx://o#access_token=a_" + std::to_string(issued) + "_&expires_in=3600",
            kNothing },
        { "a huge lifetime", "wyx://o#access_token=a" + tail + "&expires_in=99999999999", kNothing },
        { "a lifetime past 2038",
            "wyx://o#access_token=a_2147000000_" + std::string(kUserId) + "&expires_in=9999999", kNothing },
        { "a negative lifetime", "wyx://o#access_token=a" + tail + "&expires_in=-5", kNothing },
        { "an expired session",
            "wyx://o#access_token=a_1000000000_" + std::string(kUserId) + "&expires_in=3600", kNothing },
        { "the close page", platform.closePage(), kCancelled },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WBGameEngine engine(kAppKey, kAppSecret);
        LoginRecorder recorder;
        engine.setEngineDelegate(&recorder);
        engine.startAuthorize();
        WBOauthView* view = engine.oauthView();
        ASSERT_NE(view, nullptr);
        // The login view is put straight on the screen's root.
        EXPECT_EQ(view->getParent(), root());
        velorin_test::ReportLog log;
        view->submitAddress(c.address);
        EXPECT_EQ(recorder.successes, c.outcome == kSignedIn ? 1 : 0);
        // A cancel is reported as a single failure with an empty message; every other outcome
        // reports none.
        EXPECT_EQ(recorder.failures,
            c.outcome == kCancelled ? std::vector<std::string> { "" } : std::vector<std::string> {});
        EXPECT_EQ(engine.isSignning(), c.outcome == kSignedIn);
        if (c.outcome == kSignedIn) {
            EXPECT_EQ(engine.curruntID(), kUserId);
            EXPECT_EQ(engine.expirationDate(), std::to_string(issued + 3600));
            EXPECT_EQ(view->getParent(), nullptr);
        } else if (c.outcome == kNothing) {
            // A refused address leaves the view up and watching, and at least one line is logged
            // about it.
            EXPECT_TRUE(view->isInProgress());
            EXPECT_EQ(view->getParent(), root());
            EXPECT_FALSE(log.lines().empty());
            // The view goes on watching: the login's redirect still signs in.
            view->submitAddress(redirectFor(view->getLoadingURL()));
            EXPECT_EQ(recorder.successes, 1);
        } else {
            // The view fades out within 0.1 s, then goes.
            EXPECT_EQ(view->getParent(), root());
            // Held so the view outlives its removal and getParent can still be read; the release
            // gives that hold back.
            view->retain();
            // Longer than the 0.1 s fade, so the view has gone by the check.
            seconds(0.2);
            EXPECT_EQ(view->getParent(), nullptr);
            view->release();
        }
        engine.signOut();
        EXPECT_FALSE(engine.isSignning());
    }
}

TEST_F(WeiboTest, TheLoginPanelsButtonsPasteAndCancel)
{
    WBGameEngine engine(kAppKey, kAppSecret);
    LoginRecorder recorder;
    engine.setEngineDelegate(&recorder);
    engine.startAuthorize();
    WBOauthView* view = engine.oauthView();
    ASSERT_NE(view, nullptr);
    // Centres in the same coordinates tap takes; the paste centre must lie inside the screen for
    // the taps to land.
    const CCPoint paste = view->buttonCentre(WBOauthView::kPasteButton);
    const CCPoint cancel = view->buttonCentre(WBOauthView::kCancelButton);
    ASSERT_TRUE(paste.x > 0 && paste.x < kWidth && paste.y > 0 && paste.y < kHeight);
    // Drawn over the scene: the dimmed frame at the edge, the buttons' face.
    draw(root());
    // A picture of the panel is saved only when a snapshot folder is named.
    if (const char* folder = std::getenv("VELORIN_TEST_SNAPSHOTS")) {
        gl.savePng(std::string(folder) + "/weibo-login.png");
    }
    EXPECT_TRUE(velorin_test::near(gl.pixel(14, kHeight / 2), velorin_test::Rgba(62, 62, 62, 255), 10))
        << gl.pixel(14, kHeight / 2);
    // Twelve pixels below the paste button's centre, under its caption, where the button's face
    // shows.
    const int belowCaption = static_cast<int>(paste.y) - 12;
    EXPECT_TRUE(velorin_test::near(gl.pixel(static_cast<int>(paste.x), belowCaption),
        velorin_test::Rgba(109, 132, 180, 255), 10))
        << gl.pixel(static_cast<int>(paste.x), belowCaption);

    // Something else on the clipboard: the view stays; the redirect signs in.
    Clipboard::setText("https://weibo.example/some/page");
    {
        velorin_test::ReportLog log;
        // Pasting reads the clipboard; the scoped log takes any report the wrong page causes.
        tap(paste);
    }
    EXPECT_TRUE(view->isInProgress());
    // Now the clipboard holds the login's own redirect, so the same button signs in.
    Clipboard::setText(redirectFor(view->getLoadingURL()));
    tap(paste);
    EXPECT_EQ(recorder.successes, 1);
    EXPECT_TRUE(engine.isSignning());

    engine.signOut();
    // Signing out leaves no login on, so a new one is started and its view fetched afresh before
    // Cancel is tapped.
    engine.startAuthorize();
    view = engine.oauthView();
    ASSERT_NE(view, nullptr);
    tap(cancel);
    EXPECT_EQ(recorder.failures, std::vector<std::string> { "" });
    EXPECT_FALSE(engine.isSignning());
}

TEST_F(WeiboTest, AnExpiredStoredSessionCountsAsSignedOut)
{
    struct Case {
        long long expiry;
        bool signedIn;
    };
    // One stored session ending an hour from now and one that ended a second ago.
    for (const Case c : { Case { unixNow() + 3600, true }, Case { unixNow() - 1, false } }) {
        WBGameEngine engine(kAppKey, kAppSecret);
        // Stores the session as a finished login would: the token, its expiry in epoch seconds as
        // text, and a refresh token.
        engine.LoginSuccess("2.00abc_1700000000_" + std::string(kUserId), std::to_string(c.expiry), "r");
        // A later run reads the stored session afresh.
        UserDefaults::resetStandardUserDefaults();
        EXPECT_EQ(WBGameCenterManager::sharedInstance()->isSignning(), c.signedIn) << c.expiry;
        EXPECT_EQ(WBGameEngine(kAppKey, kAppSecret).isSignning(), c.signedIn) << c.expiry;
        // The stored user is still reported in both cases: expiry only decides whether the session
        // counts as signed in.
        EXPECT_EQ(WBGameCenterManager::sharedInstance()->currentUserId(), kUserId);
        // The key is kept as a secret, never among the plain defaults.
        EXPECT_EQ(Keychain::get(WBGameEngine::kSessionKey), "2.00abc_1700000000_" + std::string(kUserId));
        EXPECT_FALSE(UserDefaults::standardUserDefaults().hasKey(WBGameEngine::kSessionKey));
        WBGameCenterManager::sharedInstance()->signOut();
        // Signing out removes the key from the keychain as well.
        EXPECT_FALSE(Keychain::get(WBGameEngine::kSessionKey).has_value());
        EXPECT_FALSE(WBGameCenterManager::sharedInstance()->isSignning());
    }
}

TEST_F(WeiboTest, ASharedStatusGoesOutOnlyAfterTheRunsLogin)
{
    // Creating the front sends one user request at once, before any login.
    ShareToSina* front = ShareToSina::sharedToSina();
    // The front asks for the fixed user's information at once; its reply
    // shows nothing.
    ASSERT_TRUE(server.waitForRequests(1, 30.0));
    settle();
    ASSERT_EQ(platform.callsTo(WeiboEndpoints::kUserShowPath).size(), 1u);
    // The uid is the settings' fixed 42, not the player's id.
    EXPECT_EQ(platform.callsTo(WeiboEndpoints::kUserShowPath)[0].formValue("uid"), "42");
    EXPECT_EQ(platform.callsTo(WeiboEndpoints::kUserShowPath)[0].formValue("source"), kAppKey);

    // A 4 by 4 picture with four bytes per pixel: 64 bytes, all 200.
    ImageCodec::Picture picture { 4, 4, false, std::vector<unsigned char>(4 * 4 * 4, 200) };
    const std::string status = "Big fish & more \xe9\xb1\xbc";
    front->uploadStatusesWithImage(status, &picture, "e41eb70de2908c466dc0bc481c238ffe");
    front->postAchievement("7");
    settle();
    // Before the run's login neither the upload nor the achievement went out: the user request is
    // still the only call, and no alert showed.
    EXPECT_EQ(platform.calls().size(), 1u);
    EXPECT_TRUE(shell.alerts.empty());

    // The login: the panel over the scene, the player's pasted redirect.
    front->showStartAuthorize();
    WBOauthView* view = WBGameCenterManager::sharedInstance()->gameEngine()->oauthView();
    ASSERT_NE(view, nullptr);
    view->submitAddress(redirectFor(view->getLoadingURL()));
    EXPECT_TRUE(front->isLoggedIn());
    // Asking again once signed in opens no second panel.
    front->showStartAuthorize();
    EXPECT_EQ(WBGameCenterManager::sharedInstance()->gameEngine()->oauthView(), nullptr);

    front->uploadStatusesWithImage(status, &picture, "e41eb70de2908c466dc0bc481c238ffe");
    // The success alert marks the upload's reply; settle then lets any further replies land.
    ASSERT_TRUE(waitFor([&] { return !shell.alerts.empty(); }));
    settle();
    const std::vector<RecordedRequest> uploads = platform.callsTo(WeiboEndpoints::kUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    const RecordedRequest& upload = uploads[0];
    EXPECT_TRUE(platform.isSigned(upload));
    EXPECT_EQ(upload.formValue("status"), status);
    EXPECT_EQ(upload.formValue("uid"), kUserId);
    EXPECT_EQ(upload.formValue("platform_id"), "3");
    EXPECT_EQ(upload.formValue("secret"), "e41eb70de2908c466dc0bc481c238ffe");
    // The picture goes up as a JPEG: its first two bytes are the start-of-image marker.
    const std::string jpeg = upload.formValue("pic").value_or("");
    ASSERT_GE(jpeg.size(), 2u);
    EXPECT_EQ(jpeg.substr(0, 2), "\xff\xd8");
    ASSERT_EQ(shell.alerts.size(), 1u);
    EXPECT_EQ(shell.alerts[0].message, "Share To Sina Sucessfull");
    EXPECT_EQ(shell.alerts[0].button, "Close");

    // Signed out, the calls that post are dropped again.
    front->logOut();
    front->postAchievement("7");
    front->leaderboardsIncrement("2", "950");
    front->uploadStatusesWithImage(status, &picture, "x");
    settle();
    EXPECT_EQ(platform.calls().size(), 2u);
    EXPECT_EQ(shell.alerts.size(), 1u);
}

TEST_F(WeiboTest, SignedCallsReachThePlatformSignedAndARefusedUploadShowsNoAlert)
{
    ShareToSina* front = ShareToSina::sharedToSina();
    front->showStartAuthorize();
    WBOauthView* view = WBGameCenterManager::sharedInstance()->gameEngine()->oauthView();
    ASSERT_NE(view, nullptr);
    view->submitAddress(redirectFor(view->getLoadingURL()));
    ASSERT_TRUE(front->isLoggedIn());

    front->postAchievement("7");
    front->postUserScore(2, 950);
    front->leaderboardsIncrement("2", "960");
    // Four requests: the front's initial user request plus the three posting calls.
    ASSERT_TRUE(server.waitForRequests(4, 30.0));
    settle();
    for (const char* path : { WeiboEndpoints::kAchievementSetPath, "/weibo-api/game/1/leaderboards/set.json",
             "/weibo-api/game/1/leaderboards/increment.json" }) {
        const auto calls = platform.callsTo(path);
        ASSERT_EQ(calls.size(), 1u) << path;
        EXPECT_TRUE(platform.isSigned(calls[0])) << path;
    }

    // The platform refuses an upload whose signature it cannot match: a
    // refusal is no success.
    ShareToSina::purgeSharedToSina();
    setenv("VELORIN_SETTING_WeiboAppSecret", "not-the-secret", 1);
    front = ShareToSina::sharedToSina();
    front->showStartAuthorize();
    view = WBGameCenterManager::sharedInstance()->gameEngine()->oauthView();
    ASSERT_NE(view, nullptr);
    view->submitAddress(redirectFor(view->getLoadingURL()));
    // No picture this time; the platform still records the call, so the wait ends once it arrives.
    front->uploadStatusesWithImage("refused", nullptr, "x");
    ASSERT_TRUE(waitFor([&] { return platform.callsTo(WeiboEndpoints::kUploadPath).size() == 1; }));
    settle();
    EXPECT_FALSE(platform.isSigned(platform.callsTo(WeiboEndpoints::kUploadPath)[0]));
    EXPECT_TRUE(shell.alerts.empty());
}

// A finished request is no problem: its address goes to the engine's log
// with the other diagnostics, and nothing reaches the problem channel,
// whatever the reply.
TEST_F(WeiboTest, AFinishedRequestSaysNothingOnTheProblemChannel)
{
    ShareToSina* front = ShareToSina::sharedToSina();
    // Lets the front's initial request be answered before the log starts capturing, so only the
    // fed replies are in view.
    ASSERT_TRUE(server.waitForRequests(1, 30.0));
    settle();
    velorin_test::ReportLog log;
    for (int status : { 200, 403 }) {
        // Both a success and a refusal are fed in as completed replies for an address that carries
        // a session token.
        WBRequest finished;
        finished.url
            = server.url("/weibo-api/game/1/leaderboards/get_total.json?access_token=2.00SessionKey&rank_id=2");
        finished.response.completed = true;
        finished.response.status = status;
        front->requestFinished(finished);
    }
    EXPECT_EQ(log.text(), "");
    EXPECT_TRUE(shell.alerts.empty());
}

} // namespace

// The address a login ended on reaches the engine as an opened address: the
// login view's pasted text takes that road. Only a login in progress takes
// one; the close page cancels and answers no.
TEST_F(WeiboTest, AnOpenedAddressSignsInOnlyDuringTheEnginesLogin)
{
    WBGameEngine engine(kAppKey, kAppSecret);
    LoginRecorder recorder;
    engine.setEngineDelegate(&recorder);
    // An empty or blank address is not taken.
    EXPECT_FALSE(engine.handleOpenURL(""));
    EXPECT_FALSE(engine.handleOpenURL(" \n"));
    {
        // A login result nobody asked for.
        velorin_test::ReportLog log;
        // An address with a valid token arriving while no login is under way is taken (true) but
        // signs nobody in; one line is logged for it.
        EXPECT_TRUE(engine.handleOpenURL("wyx12345://oauth#access_token=2.00abc_"
            + std::to_string(unixNow() - 60) + "_" + kUserId + "&expires_in=3600"));
        EXPECT_EQ(log.lines().size(), 1u);
    }
    EXPECT_EQ(recorder.successes, 0);
    EXPECT_FALSE(engine.isSignning());

    engine.startAuthorize();
    ASSERT_NE(engine.oauthView(), nullptr);
    // During a login the close page cancels: false, one empty failure message, and the view is
    // gone.
    EXPECT_FALSE(engine.handleOpenURL(platform.closePage()));
    EXPECT_EQ(recorder.failures, std::vector<std::string> { "" });
    EXPECT_EQ(engine.oauthView(), nullptr);

    engine.startAuthorize();
    WBOauthView* view = engine.oauthView();
    ASSERT_NE(view, nullptr);
    {
        velorin_test::ReportLog log;
        // Some other page during the login is taken yet leaves the view waiting for the real
        // redirect.
        EXPECT_TRUE(engine.handleOpenURL("https://weibo.example/some/page"));
    }
    EXPECT_TRUE(view->isInProgress());
    // The view's own buttons take the same road.
    Clipboard::setText(redirectFor(view->getLoadingURL()));
    tap(view->buttonCentre(WBOauthView::kPasteButton));
    EXPECT_EQ(recorder.successes, 1);
    EXPECT_TRUE(engine.isSignning());
    EXPECT_EQ(engine.curruntID(), kUserId);
    engine.signOut();
}

// The shared engine is one engine, keyed once asked; the renewal asks the
// platform only while a session is stored.
TEST_F(WeiboTest, TheSharedEngineRenewsOnlyAStoredSessionAndKeepsItsSecretsInMemory)
{
    WBGameEngine& shared = WBGameEngine::sharedInstance();
    // Two calls give the same engine; it has no key until initWithAppKeyAndSecret.
    EXPECT_EQ(&shared, &WBGameEngine::sharedInstance());
    EXPECT_EQ(shared.appKey(), "");
    shared.initWithAppKeyAndSecret(kAppKey, kAppSecret);
    EXPECT_EQ(shared.appKey(), kAppKey);
    EXPECT_EQ(shared.appSecret(), kAppSecret);

    const std::string tokenPath = std::string(WeiboEndpoints::kGamePrefix) + "/oauth/auth/token";
    shared.signOut();
    // Signed out, the renewal sends nothing; settle gives any stray request time to show.
    shared.getRefreshToken();
    settle();
    EXPECT_TRUE(platform.callsTo(tokenPath).empty()) << "no session, nothing to renew";

    // Set before the login, these must come through the login and the renewal unchanged, as
    // checked below.
    shared.setAccessToken("access-7");
    shared.setSecret("hidden-7");
    shared.startAuthorize();
    ASSERT_NE(shared.oauthView(), nullptr);
    shared.oauthView()->submitAddress(redirectFor(shared.oauthView()->getLoadingURL()));
    ASSERT_TRUE(shared.isSignning());
    shared.getRefreshToken();
    // Once a session is stored the renewal posts once to the token path, with the app key as
    // source.
    ASSERT_TRUE(waitFor([&] { return !platform.callsTo(tokenPath).empty(); }));
    const std::vector<RecordedRequest> calls = platform.callsTo(tokenPath);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "POST");
    EXPECT_EQ(calls[0].formValue("source"), std::optional<std::string>(kAppKey));

    EXPECT_EQ(shared.accessToken(), "access-7");
    EXPECT_EQ(shared.secret(), "hidden-7");
    shared.signOut();
    // The shared engine outlives this test, so its tokens, secret and keys are emptied again.
    shared.setAccessToken("");
    shared.setSecret("");
    shared.initWithAppKeyAndSecret("", "");
}
