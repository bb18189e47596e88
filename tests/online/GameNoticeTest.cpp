// The game server's notice against the loopback test server, in a game scene
// of the built bundle: a newer notice makes the notice button blink, opening
// it marks it seen for the next query, the board's text falls back to the
// default, and failed or hostile replies keep the stored notice with one line
// on the log while the game plays on.
#include "online/GameNoticeRequest.h"

#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/label_nodes/CCLabelTTF.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/menu_nodes/CCMenu.h"
#include "engine2d/platform/MainThreadQueue.h"
#include "game/settings/SettingsAPI.h"
#include "game/ui/GameNoticeLayer.h"
#include "online/OnlineServices.h"
#include "tests/game/scenes/SceneFixture.h"
#include "tests/support/Frames.h"
#include "tests/support/NoticeEndpoint.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TestServer.h"

using namespace engine2d;
using velorin_test::NoticeEndpoint;
using velorin_test::Reply;

namespace {

// The bundle version carries "&x=1" so the first test can show that the app version is sent as one
// encoded query value. DEFAULT_NOTICE maps to a fixed sentence, and any other key comes back
// unchanged.
class NoticeShell : public velorin_test::SceneShell {
public:
    std::string getBundleVersionString() override { return "1.8.0&x=1"; }
    std::string getLocalizedString(const std::string& key) override
    {
        return key == "DEFAULT_NOTICE" ? "The tides are calm today." : key;
    }
};

// The online services without the day's reward board, which would pause
// play over the notice button.
class NoticeOnline : public OnlineServices {
public:
    // No reward layer is ever made, so nothing covers the scene's notice button while these tests
    // drive it.
    engine2d::CCNode* createRewardLayerIfDue() override { return nullptr; }
};

// Each test starts with the loopback server as the game server, this online service and this shell
// installed. TearDown undoes those steps in reverse order.
class GameNoticeTest : public velorin_test::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The game server address is read from this environment setting, so it must be in place
        // before any scene or request starts. The unreachable-server test overwrites it after
        // SetUp.
        setenv("VELORIN_SETTING_GameServer", server.url().c_str(), 1);
        OnlinePort::install(&online);
        ShellPort::install(&shell);
    }

    void TearDown() override
    {
        ShellPort::install(nullptr);
        // Runs whatever replies have posted to the main thread while this test's server and
        // settings are still in place. Otherwise that work would run during a later test.
        MainThreadQueue::drain();
        unsetenv("VELORIN_SETTING_GameServer");
        SceneTest::TearDown();
    }

    // The first label under the node, depth first.
    static CCLabelTTF* findLabel(CCNode* node)
    {
        // The node itself counts, so a label passed in is returned at once.
        if (auto* label = dynamic_cast<CCLabelTTF*>(node)) {
            return label;
        }
        // A null node, or a node without children, gives a null array. The loop then never runs
        // and the search ends with null.
        CCArray* children = node ? node->getChildren() : nullptr;
        for (unsigned i = 0; children && i < children->count(); ++i) {
            if (CCLabelTTF* label = findLabel(static_cast<CCNode*>(children->objectAtIndex(i)))) {
                return label;
            }
        }
        return nullptr;
    }

    // Asks for the notice and drains replies until done holds.
    static bool requestUntil(const std::function<bool()>& done)
    {
        // Each call sends one more query. The result is whatever runFramesUntil reports about
        // done.
        GameNoticeRequest::sharedGameNoticeRequest().requestNotice();
        return velorin_test::runFramesUntil(done);
    }

    // Frames of the fixed clock, for the board's animation.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            tick();
        }
    }

    velorin_test::TestServer server;
    // Members are built in declaration order, and notices takes the server by reference, so server
    // must stay declared first.
    NoticeEndpoint notices { server };
    NoticeOnline online;
    NoticeShell shell;
};

} // namespace

TEST_F(GameNoticeTest, ANewerNoticeBlinksAndOpeningItMarksItSeen)
{
    notices.publish(5, "Welcome to the reef");
    setIntegerSetting("LOOK_VERSION", 3);
    // Holding the reply keeps the notice from landing before the button exists. That way the blink
    // checked below can only come from the reply.
    server.hold(NoticeEndpoint::kPath);
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    scene->addNoticeButton(1, CCPoint(400, 280));
    ASSERT_NE(scene->getNoticeButton(), nullptr);
    // No running action means no blink yet; one action after the reply is the blink.
    ASSERT_EQ(scene->getNoticeButton()->numberOfRunningActions(), 0u);
    server.release(NoticeEndpoint::kPath);
    // The stored version turning to 5 marks the reply as handled.
    ASSERT_TRUE(velorin_test::runFramesUntil([] { return getIntegerSetting("NOTICE_VERSION", 0) == 5; }));
    EXPECT_EQ(readStringSetting("NOTICE_TEXT"), "Welcome to the reef");
    EXPECT_EQ(scene->getNoticeButton()->numberOfRunningActions(), 1u) << "5 against 3 blinks";

    ASSERT_EQ(notices.queries().size(), 1u) << "one query as the scene was entered";
    const velorin_test::RecordedRequest first = notices.queries().front();
    EXPECT_EQ(NoticeEndpoint::value(first, "messageVersion"), "3");
    EXPECT_EQ(NoticeEndpoint::value(first, "appVersion"), "1.8.0&x=1") << "one value, encoded";
    // The raw query holds no literal "&x=", so the ampersand was encoded. A plain join would have
    // split the value into a second parameter.
    EXPECT_EQ(first.query.find("&x="), std::string::npos);

    scene->onNoticeButton(nullptr);
    EXPECT_TRUE(scene->isNoticeOpen());
    CCNode* board = scene->getCCScene()->getChildByTag(GameNoticeLayer::kBoardTag);
    ASSERT_NE(board, nullptr);
    CCLabelTTF* text = findLabel(board);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text->getString()), "Welcome to the reef");
    // Opening the board is what marks the notice seen: LOOK_VERSION moves from 3 to the stored 5.
    EXPECT_EQ(getIntegerSetting("LOOK_VERSION", 0), 5);
    static_cast<GameNoticeLayer*>(board)->closeNoticeBoard(nullptr);
    // A second close on the same board must do no harm. The 30 ticks give the board's closing
    // animation time to remove it.
    static_cast<GameNoticeLayer*>(board)->closeNoticeBoard(nullptr);
    ticks(30);
    EXPECT_EQ(scene->getCCScene()->getChildByTag(GameNoticeLayer::kBoardTag), nullptr);
    EXPECT_FALSE(scene->isNoticeOpen());

    ASSERT_TRUE(requestUntil([&] { return notices.queries().size() == 2; }));
    // After the board was opened, the next query sends 5 in place of the 3 sent before.
    EXPECT_EQ(NoticeEndpoint::value(notices.queries().back(), "messageVersion"), "5") << "the one seen is sent next";
    leave(scene);
}

TEST_F(GameNoticeTest, TheBoardShowsTheDefaultUntilANoticeIsWorthShowing)
{
    struct Case {
        const char* name;
        int version, look;
        const char* stored;
        const char* shown;
        int lookAfter;
    };
    // Each case sets NOTICE_VERSION, LOOK_VERSION and the stored text, then reads the board text
    // once. Version 4 against look 3 shows "Hello" and raises look to 4. With look already 4,
    // "Hello" (five characters) gives way to the default, while "Hello!" (six) is still shown.
    const Case cases[] = {
        { "no notice ever received", 0, 0, "", "The tides are calm today.", 0 },
        { "a new short notice is shown once", 4, 3, "Hello", "Hello", 4 },
        { "then it gives way to the default", 4, 4, "Hello", "The tides are calm today.", 4 },
        { "a seen notice of six characters stays", 4, 4, "Hello!", "Hello!", 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setIntegerSetting("NOTICE_VERSION", c.version);
        setIntegerSetting("LOOK_VERSION", c.look);
        setStringSetting("NOTICE_TEXT", c.stored);
        EXPECT_EQ(GameNoticeLayer::takeNoticeText(), c.shown);
        EXPECT_EQ(getIntegerSetting("LOOK_VERSION", -1), c.lookAfter);
    }
}

TEST_F(GameNoticeTest, FailedAndHostileRepliesKeepTheStoredNoticeWithOneLine)
{
    // Two hundred opening brackets followed by their closers make a reply nested 200 levels deep.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    // One byte over the request's text limit.
    const std::string huge(GameNoticeRequest::kMaxTextBytes + 1, 'a');
    struct Case {
        const char* name;
        int status;
        std::string body;
    };
    const Case cases[] = {
        { "a server error", 500, "<html>busy</html>" },
        { "not JSON", 200, "Welcome!" },
        { "nested too deep", 200, deep },
        { "not UTF-8", 200, "{\"status\":\"ok\",\"info\":{\"messageVersion\":\"9\",\"message\":\"\xff\xfe\"}}" },
        { "no status", 200, R"({"info":{"messageVersion":"9","message":"Hello there"}})" },
        { "no version", 200, R"({"status":"ok","info":{"message":"Hello there"}})" },
        { "no info", 200, R"({"status":"ok"})" },
        { "a version that is not a number", 200,
            R"({"status":"ok","info":{"messageVersion":"9; drop","message":"Hello there"}})" },
        { "a number too large", 200,
            R"({"status":"ok","info":{"messageVersion":"99999999999","message":"Hello there"}})" },
        { "a huge text", 200, R"({"status":"ok","info":{"messageVersion":"9","message":")" + huge + R"("}})" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same stored notice, so a reply a case failed to reject would
        // show as a changed version or text.
        setIntegerSetting("NOTICE_VERSION", 2);
        setStringSetting("NOTICE_TEXT", "The stored notice");
        Reply reply;
        reply.status = c.status;
        reply.body = c.body;
        notices.answer(reply);
        velorin_test::ReportLog log;
        // Waits for the first log line, which is the sign that the reply was handled.
        ASSERT_TRUE(requestUntil([&] { return !log.lines().empty(); }));
        // Time for a second line, were there one.
        velorin_test::runFramesFor(0.05);
        EXPECT_EQ(getIntegerSetting("NOTICE_VERSION", 0), 2);
        EXPECT_EQ(readStringSetting("NOTICE_TEXT"), "The stored notice");
        EXPECT_EQ(log.lines().size(), 1u) << log.text();
    }
}

TEST_F(GameNoticeTest, WithTheServerUnreachableTheGamePlaysOn)
{
    // An address these tests treat as unreachable. It replaces the loopback address set in SetUp.
    setenv("VELORIN_SETTING_GameServer", "http://127.0.0.1:9", 1);
    setStringSetting("NOTICE_TEXT", "The stored notice");
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    // Half a second of frames lets the failed request finish. The ticks then step play on.
    velorin_test::runFramesFor(0.5);
    ticks(10);
    EXPECT_EQ(readStringSetting("NOTICE_TEXT"), "The stored notice");
    // The game still holds the same scene after the failure.
    EXPECT_EQ(QNGameController::sharedGame()->getScene(), scene);
    leave(scene);
}

TEST_F(GameNoticeTest, ALateReplyReachesNoSceneThatHasGone)
{
    notices.publish(7, "After the scene");
    server.hold(NoticeEndpoint::kPath);
    GameScene* scene = play(1);
    ASSERT_NE(scene, nullptr);
    // The query is recorded before the scene goes, so the reply is already on its way when leave
    // runs.
    ASSERT_TRUE(velorin_test::runFramesUntil([&] { return !notices.queries().empty(); }));
    leave(scene);
    server.release(NoticeEndpoint::kPath);
    // The held reply is still stored after its scene is gone.
    ASSERT_TRUE(velorin_test::runFramesUntil([] { return getIntegerSetting("NOTICE_VERSION", 0) == 7; }));
}
