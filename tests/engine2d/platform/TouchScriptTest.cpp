/*
 * Tests TouchScript, which reads lines of timed touches and back-key presses and replays them onto
 * a surface. parse and load keep entries only when the whole text is valid, and each failure is
 * reported as one line. playUntil then delivers every entry due by a given time, touches through
 * the GL view's touch delegate and key lines through the keypad dispatcher. The later tests wire
 * up real receivers, including a CCTouchDispatcher with a targeted delegate, and check the order,
 * phases and ids they see.
 */
#include "engine2d/platform/linux/TouchScript.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCObject.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/platform/linux/InputPump.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"
#include "engine2d/touch_dispatcher/EGLTouchDelegate.h"
#include "tests/support/EngineObjectTest.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ReportLog.h"
#include "tests/support/TempHome.h"
#include "tests/support/TouchRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace engine2d;

namespace {

// Parses text that must fail, checks that nothing was kept, and returns what the failure logged so
// each case can match its message.
std::string parseError(const std::string& text)
{
    TouchScript script;
    velorin_test::ReportLog log;
    bool ok = script.parse(text, "t.touches");
    EXPECT_FALSE(ok);
    EXPECT_TRUE(script.entries().empty());
    return log.text();
}

// A targeted receiver that claims every touch and writes down what it hears.
class TapReceiver : public CCObject, public CCTargetedTouchDelegate {
public:
    // Returning true claims the touch, so the dispatcher goes on to send this receiver the moved,
    // ended and cancelled phases of that touch.
    bool ccTouchBegan(CCTouch* touch, void*) override { return note("began", touch), true; }
    void ccTouchMoved(CCTouch* touch, void*) override { note("moved", touch); }
    void ccTouchEnded(CCTouch* touch, void*) override { note("ended", touch); }
    void ccTouchCancelled(CCTouch* touch, void*) override { note("cancelled", touch); }

    std::vector<std::string> heard;

private:
    // Records the phase, the touch id and the view point truncated to integers, for example "began
    // 0 100,50".
    void note(const char* phase, CCTouch* touch)
    {
        const CCPoint& point = touch->getViewPoint();
        heard.push_back(std::string(phase) + " " + std::to_string(touch->getId()) + " "
            + std::to_string(int(point.x)) + "," + std::to_string(int(point.y)));
    }
};

} // namespace

TEST(TouchScript, ReadsEntriesSkippingCommentsAndBlankLines)
{
    TouchScript script;
    // Blank lines, whitespace-only lines, '#' comments and a CRLF ending are all accepted, and
    // fields may be split by tabs. An identity may be negative, and a coordinate may use exponent
    // form (2e1 = 20). A last line without a newline is still read, and two entries may share one
    // time.
    ASSERT_TRUE(script.parse(
        "# a tap\n\n0.5 began 7 240 160\r\n  \t\n0.5\tmoved -3 1.5 2e1\n1 cancelled 7 0 0", "t.touches"));
    ASSERT_EQ(script.entries().size(), 3u);
    const TouchScript::Entry& moved = script.entries()[1];
    EXPECT_EQ(moved.time, 0.5);
    EXPECT_EQ(moved.phase, TouchScript::Phase::Moved);
    EXPECT_EQ(moved.identity, -3);
    EXPECT_EQ(moved.x, 1.5f);
    EXPECT_EQ(moved.y, 20.0f);
    EXPECT_EQ(script.entries()[2].phase, TouchScript::Phase::Cancelled);
}

TEST(TouchScript, MalformedLinesAreReportedAndNothingIsKept)
{
    // A time must be a finite number that is not negative, a key line takes only the name back, an
    // identity that does not fit is refused, and coordinates must be finite. The last case shows
    // that comment lines are counted in line numbers and that a time earlier than the one before
    // is refused.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        { "x began 1 2 3", "line 1: expected a time" },
        { "-1 began 1 2 3", "line 1: expected a time" },
        { "nan began 1 2 3", "line 1: expected a time" },
        { "0 tapped 1 2 3", "line 1: expected a phase" },
        { "0 key", "line 1: expected the key's name: back" },
        { "0 key menu", "line 1: expected the key's name: back" },
        { "0 key back 1", "line 1: unexpected text after the key's name" },
        { "0 began one 2 3", "line 1: expected a touch identity" },
        { "0 began 99999999999 2 3", "line 1: expected a touch identity" },
        { "0 began 1 2", "line 1: expected y" },
        { "0 began 1 inf 3", "line 1: expected x" },
        { "0 began 1 2 3 4", "line 1: unexpected text after y" },
        { "1 began 1 2 3\n# fine\n0.5 ended 1 2 3", "line 3: the time goes back" },
    };
    for (const Case& c : cases) {
        std::string error = parseError(c.text);
        // Each message starts with "touch script" and the script's name, and its only newline ends
        // it, so a failure is one line.
        EXPECT_EQ(error.rfind("touch script t.touches ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
    }
}

TEST(TouchScript, UnreadableFileLeavesAnEmptyScript)
{
    velorin_test::TempHome home;
    struct Case {
        std::string path;
        const char* reason;
    };
    std::string huge = home.path() + "/huge.touches";
    std::ofstream(huge).close();
    // resize_file makes a sparse 65 MiB file, 1 MiB over the 64 MiB (67108864 bytes) limit in the
    // expected message, without writing its data.
    std::filesystem::resize_file(huge, std::uintmax_t(65) << 20); // sparse: costs no disk
    const Case cases[] = {
        { "/nonexistent/t.touches", "cannot be read: No such file or directory" },
        { home.path(), "cannot be read: it is a folder" },
        { "/dev/null", "cannot be read: it is not a regular file" },
    };
    for (const Case& c : cases) {
        TouchScript script;
        // Parsing first gives the script an entry, so the empty entries and finished() after the
        // failed load show that load discards what was there before.
        ASSERT_TRUE(script.parse("0 began 1 0 0", "t.touches"));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(script.load(c.path));
        std::string error = testing::internal::GetCapturedStderr();
        // The reason for a missing path is the system's text for the error. The folder and
        // /dev/null cases show that load refuses anything but a regular file.
        EXPECT_EQ(error, "velorin: touch script " + c.path + ": " + c.reason + "\n");
        EXPECT_TRUE(script.entries().empty());
        EXPECT_TRUE(script.finished());
    }
    // One line for a file too large to read, too.
    TouchScript script;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(script.load(huge));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "velorin: touch script " + huge + ": more than 67108864 bytes; refused\n");

    // An empty file is a script without touches, not an unreadable one.
    std::string empty = home.path() + "/empty.touches";
    std::ofstream(empty).close();
    EXPECT_TRUE(script.load(empty));
    EXPECT_TRUE(script.finished());
}

TEST(TouchScript, LinesOfOneTimeAndPhaseMakeOneEvent)
{
    // playUntil(0.0) plays every entry at time 0. The two began lines merge into one event holding
    // both touches, and the moved line makes a second event. The two ended lines at 0.5 make one
    // more, so lines of one time and phase become one event.
    velorin_test::HeadlessGL gl(480, 320);
    ASSERT_TRUE(gl.ok());
    velorin_test::TouchRecorder recorder;
    CCEGLView::sharedOpenGLView()->setTouchDelegate(&recorder);

    TouchScript script;
    ASSERT_TRUE(script.parse(
        "0 began 1 10 10\n0 began 2 20 20\n0 moved 1 11 11\n0.5 ended 1 11 11\n0.5 ended 2 20 20\n",
        "t.touches"));
    script.playUntil(0.0, gl.surface());
    ASSERT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(recorder.events[0].phase, "began");
    EXPECT_EQ(recorder.events[0].ids(), (std::vector<int> { 0, 1 }));
    EXPECT_EQ(recorder.events[1].phase, "moved");
    script.playUntil(0.5, gl.surface());
    ASSERT_EQ(recorder.events.size(), 3u);
    EXPECT_EQ(recorder.events[2].ids(), (std::vector<int> { 0, 1 }));

    CCEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
}

namespace {

class BackKeyLog : public CCObject, public CCKeypadDelegate {
public:
    explicit BackKeyLog(std::vector<std::string>* heard)
        : m_heard(heard)
    {
    }
    void keyBackClicked() override { m_heard->push_back("back"); }

private:
    std::vector<std::string>* m_heard;
};

// Touch phases and key presses in one list, in the order they come.
class PhaseLog : public EGLTouchDelegate {
public:
    void touchesBegan(CCSet*, void*) override { heard.push_back("began"); }
    void touchesMoved(CCSet*, void*) override { heard.push_back("moved"); }
    void touchesEnded(CCSet*, void*) override { heard.push_back("ended"); }
    void touchesCancelled(CCSet*, void*) override { heard.push_back("cancelled"); }
    std::vector<std::string> heard;
};

// Counts applicationWillTerminate calls; the other lifecycle callbacks do nothing.
class EndLog : public ApplicationEvents {
public:
    void applicationWillResignActive() override { }
    void applicationDidBecomeActive() override { }
    void applicationDidEnterBackground() override { }
    void applicationWillEnterForeground() override { }
    void applicationWillTerminate() override { ++ends; }
    int ends = 0;
};

} // namespace

// Each key line is one press of the back key, in its place among the
// touches; a press that no screen answers ends the run, and what follows it
// is not played.
TEST(TouchScript, KeyLinesPressTheBackKey)
{
    // The script has three back presses: two at time 0 while a keypad delegate is registered, and
    // one at 0.2 after it is removed. Stopping at 0.1 shows the presses placed among the touch
    // phases in script order. The unanswered press then makes playUntil return false and sends
    // applicationWillTerminate once. The began at 0.3 is never played, so the script is not
    // finished.
    velorin_test::TempHome home;
    velorin_test::HeadlessGL gl(480, 320);
    ASSERT_TRUE(gl.ok());
    PhaseLog recorder;
    CCEGLView::sharedOpenGLView()->setTouchDelegate(&recorder);
    EndLog life;
    InputPump::reset();
    InputPump::setApplicationEvents(&life);
    CCKeypadDispatcher* keys = CCDirector::sharedDirector()->getKeypadDispatcher();
    // BackKeyLog appends to the same list as the recorder, so touches and key presses interleave
    // in one record. It is released at the end rather than deleted.
    auto* screen = new BackKeyLog(&recorder.heard);
    keys->addDelegate(screen);

    TouchScript script;
    ASSERT_TRUE(script.parse("0 began 1 10 10\n0 key back\n0 key back\n0.1 ended 1 10 10\n"
                             "0.2 key back\n0.3 began 2 5 5\n",
        "t.touches"));
    ASSERT_EQ(script.entries().size(), 6u);
    EXPECT_EQ(script.entries()[1].phase, TouchScript::Phase::BackKey);
    EXPECT_TRUE(script.playUntil(0.1, gl.surface()));
    EXPECT_EQ(recorder.heard, (std::vector<std::string> { "began", "back", "back", "ended" }));

    keys->removeDelegate(screen);
    EXPECT_FALSE(script.playUntil(1.0, gl.surface())) << "nobody answered the third press";
    EXPECT_EQ(life.ends, 1);
    EXPECT_EQ(recorder.heard, (std::vector<std::string> { "began", "back", "back", "ended" }));
    EXPECT_FALSE(script.finished());

    // Detaching the handlers keeps later tests from reaching these locals.
    InputPump::setApplicationEvents(nullptr);
    CCEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
    screen->release();
}

// The whole path a headless run takes: a script file, the surface's touch
// entry points, the GL view's slots, the touch dispatcher and a receiver.
class TouchScriptRun : public velorin_test::EngineObjectTest { };

TEST_F(TouchScriptRun, DrivesATouchHandlerHeadless)
{
    velorin_test::TempHome home;
    std::string path = home.path() + "/tap.touches";
    std::ofstream(path) << "# a tap, then a second finger while the first is down\n"
                           "0.10 began 1 100 50\n"
                           "0.20 ended 1 100 50\n"
                           "0.50 began 8 10 10\n"
                           "0.55 began 9 20 20\n"
                           "0.60 moved 9 30 20\n"
                           "0.70 cancelled 8 10 10\n"
                           "0.75 ended 9 30 20\n";

    velorin_test::HeadlessGL gl(480, 320);
    ASSERT_TRUE(gl.ok());
    // The dispatcher and receiver are created with new and released at the end, after the receiver
    // is removed. The final true passed to addTargetedDelegate makes the receiver swallow the
    // touches it claims.
    CCTouchDispatcher* dispatcher = new CCTouchDispatcher();
    ASSERT_TRUE(dispatcher->init());
    CCEGLView::sharedOpenGLView()->setTouchDelegate(dispatcher);
    TapReceiver* receiver = new TapReceiver();
    dispatcher->addTargetedDelegate(receiver, 0, true);

    TouchScript script;
    ASSERT_TRUE(script.load(path));
    // At 0.15 only the first began is due. Script identities become ids in the order touches go
    // down, and an id is reused once its touch has ended: 1 becomes 0, then 8 is 0 again and 9 is
    // 1.
    script.playUntil(0.15, gl.surface());
    EXPECT_EQ(receiver->heard, (std::vector<std::string> { "began 0 100,50" }));
    EXPECT_FALSE(script.finished());

    script.playUntil(1.0, gl.surface());
    // finished() becomes true once every entry has been played.
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(receiver->heard,
        (std::vector<std::string> { "began 0 100,50", "ended 0 100,50", "began 0 10,10", "began 1 20,20",
            "moved 1 30,20", "cancelled 0 10,10", "ended 1 30,20" }));

    CCEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
    dispatcher->removeDelegate(receiver);
    dispatcher->release();
    receiver->release();
}
