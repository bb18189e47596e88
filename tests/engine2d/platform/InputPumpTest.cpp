/*
 * Tests how InputPump turns SDL events into the engine's touches, life-cycle calls, back key, text
 * input and the writing of the settings stores. Events are fed one at a time through handleEvent
 * or queued for pump. The fixture opens a 480x320-point headless surface at scale 2, resets the
 * pump, and plugs in LifeCycle as the application's event sink and a TouchRecorder as the view's
 * touch delegate. TearDown unplugs both and drops the shared stores, so the next test starts clean
 * in its own temporary home. The helpers build events addressed to the surface's window;
 * handleEvent's result is false where the run is to end.
 */
#include "engine2d/platform/linux/InputPump.h"

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDelegate.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/support/user_default/CCUserDefault.h"
#include "engine2d/text_input_node/CCIMEDelegate.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TempHome.h"
#include "tests/support/TouchRecorder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace engine2d;
using velorin_test::TouchRecorder;

namespace {

// Keeps each application event's name in arrival order, so a test compares the whole sequence at
// once.
class LifeCycle : public ApplicationEvents {
public:
    void applicationWillResignActive() override { heard.push_back("resign"); }
    void applicationDidBecomeActive() override { heard.push_back("active"); }
    void applicationDidEnterBackground() override { heard.push_back("background"); }
    void applicationWillEnterForeground() override { heard.push_back("foreground"); }
    void applicationWillTerminate() override { heard.push_back("terminate"); }
    std::vector<std::string> heard;
};

class InputPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gl.ok());
        // InputPump is driven by static calls, so whatever it kept from an earlier test is cleared
        // before this one's events.
        InputPump::reset();
        InputPump::setApplicationEvents(&life);
        CCEGLView::sharedOpenGLView()->setTouchDelegate(&touches);
    }

    // Going to the background writes the stores: into this test's home, and
    // no store is left open on it for a later test.
    void TearDown() override
    {
        InputPump::setApplicationEvents(nullptr);
        CCEGLView::sharedOpenGLView()->setTouchDelegate(nullptr);
        CCUserDefault::purgeSharedUserDefault();
        UserDefaults::resetStandardUserDefaults();
    }

    // Events carrying another window's id are ignored, as the test with window() + 100 shows.
    Uint32 window() { return gl.surface().windowId(); }

    // which 0 is a real mouse, while SDL_TOUCH_MOUSEID marks clicks that SDL makes up from
    // touches.
    bool mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0)
    {
        SDL_Event event {};
        event.type = type;
        event.button.windowID = window();
        event.button.which = which;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        return InputPump::handleEvent(event);
    }

    bool mouseMotion(int x, int y)
    {
        SDL_Event event {};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = window();
        event.motion.x = x;
        event.motion.y = y;
        return InputPump::handleEvent(event);
    }

    // Finger events carry no window id, and their x and y run from 0 to 1 across the window.
    bool finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event event {};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x;
        event.tfinger.y = y;
        return InputPump::handleEvent(event);
    }

    // A nonzero repeat marks SDL's auto-repeat of a held key.
    bool key(SDL_Keycode code, Uint8 repeat = 0)
    {
        SDL_Event event {};
        event.type = SDL_KEYDOWN;
        event.key.windowID = window();
        event.key.keysym.sym = code;
        event.key.repeat = repeat;
        return InputPump::handleEvent(event);
    }

    bool windowEvent(Uint8 what)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = window();
        event.window.event = what;
        return InputPump::handleEvent(event);
    }

    // A 480x320-point surface drawn at scale 2: a window of 960x640 pixels.
    velorin_test::TempHome home;
    velorin_test::HeadlessGL gl { 480, 320, 2.0f };
    LifeCycle life;
    TouchRecorder touches;
};

// Counts back presses. It is a CCObject, so it is reference-counted and let go by release rather
// than delete.
class BackKeyReceiver : public CCObject, public CCKeypadDelegate {
public:
    void keyBackClicked() override { ++backKeys; }
    int backKeys = 0;
};

class TextReceiver : public CCIMEDelegate {
public:
    // Keeps exactly length bytes, so text need not end at length.
    void insertText(const char* text, std::size_t length) override
    {
        heard.push_back(std::string(text, length));
    }
    void deleteBackward() override { heard.push_back("<delete>"); }
    std::vector<std::string> heard;
};

} // namespace

TEST_F(InputPumpTest, TheMouseIsOneTouchInPoints)
{
    mouseButton(SDL_MOUSEBUTTONDOWN, 200, 100);
    mouseMotion(220, 121);
    // A second press while held and motion with nothing held give no touch, so only three events
    // reach the recorder.
    mouseButton(SDL_MOUSEBUTTONDOWN, 230, 130); // already down
    mouseButton(SDL_MOUSEBUTTONUP, 220, 121);
    mouseMotion(300, 300); // nothing is down

    ASSERT_EQ(touches.events.size(), 3u);
    const char* phases[] = { "began", "moved", "ended" };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(touches.events[i].phase, phases[i]);
        EXPECT_EQ(touches.events[i].ids(), (std::vector<int> { 0 }));
    }
    // Window pixels halve into points: (200,100) becomes (100,50), and (220,121) becomes
    // (110,60.5).
    EXPECT_EQ(touches.events[0].touches[0].x, 100.0f);
    EXPECT_EQ(touches.events[0].touches[0].y, 50.0f);
    EXPECT_EQ(touches.events[1].touches[0].x, 110.0f);
    EXPECT_EQ(touches.events[1].touches[0].y, 60.5f);
}

TEST_F(InputPumpTest, OtherButtonsAndSynthesisedClicksAreNotTouches)
{
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT);
    // A right button, a click made from a touch and a click on another window each produce
    // nothing.
    mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    SDL_Event elsewhere {};
    elsewhere.type = SDL_MOUSEBUTTONDOWN;
    elsewhere.button.windowID = window() + 100;
    elsewhere.button.button = SDL_BUTTON_LEFT;
    elsewhere.button.state = SDL_PRESSED;
    InputPump::handleEvent(elsewhere);
    EXPECT_TRUE(touches.events.empty());
}

TEST_F(InputPumpTest, FingersAreTouchesOfTheirOwn)
{
    // 0.5 and 0.25 of the 960x640-pixel window is (480,160) pixels, or (240,80) points.
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f);
    mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0);
    finger(SDL_FINGERDOWN, 6, 0.0f, 1.0f);
    finger(SDL_FINGERMOTION, 6, 0.1f, 1.0f);
    finger(SDL_FINGERUP, 5, 0.5f, 0.25f);
    mouseButton(SDL_MOUSEBUTTONUP, 0, 0);
    finger(SDL_FINGERUP, 6, 0.1f, 1.0f);

    ASSERT_EQ(touches.events.size(), 7u);
    EXPECT_EQ(touches.events[0].touches[0].x, 240.0f);
    EXPECT_EQ(touches.events[0].touches[0].y, 80.0f);
    // The first finger took id 0, the mouse 1 and the second finger 2, and each release below
    // reports the id its touch began with.
    EXPECT_EQ(touches.events[2].ids(), (std::vector<int> { 2 }));
    EXPECT_EQ(touches.events[3].phase, "moved");
    // 0.1 of 960 pixels is 96, which is 48 points.
    EXPECT_EQ(touches.events[3].touches[0].x, 48.0f);
    EXPECT_EQ(touches.events[4].ids(), (std::vector<int> { 0 }));
    EXPECT_EQ(touches.events[5].ids(), (std::vector<int> { 1 }));
    EXPECT_EQ(touches.events[6].ids(), (std::vector<int> { 2 }));
}

TEST_F(InputPumpTest, WindowEventsBecomeTheLifeCycle)
{
    // Losing focus keeps the run going, and a repeated focus event adds no second call.
    EXPECT_TRUE(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(life.heard, (std::vector<std::string> { "resign", "background", "foreground", "active" }));

    // Straight from active to minimised and back by the focus alone.
    life.heard.clear();
    // Minimising from active passes through resign first, and focus alone brings the application
    // back through foreground to active.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(life.heard, (std::vector<std::string> { "resign", "background", "foreground", "active" }));

    // Closing terminates once, however many quit requests follow.
    life.heard.clear();
    // Closing returns false, and the quit after it also returns false without a second terminate.
    EXPECT_FALSE(windowEvent(SDL_WINDOWEVENT_CLOSE));
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(InputPump::handleEvent(quit));
    EXPECT_EQ(life.heard, (std::vector<std::string> { "terminate" }));
}

// Escape is the back key: the screens that answer it get it, and while none
// does it ends the run as closing the window does.
TEST_F(InputPumpTest, EscapeIsTheBackKeyOrClosesTheWindow)
{
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    // Created with one reference, which the release at the end gives back.
    auto* screen = new BackKeyReceiver();
    dispatcher->addDelegate(screen);
    EXPECT_TRUE(key(SDLK_ESCAPE));
    // An auto-repeated press is not passed on, so the count stays at one.
    EXPECT_TRUE(key(SDLK_ESCAPE, 1)) << "a held key is one press";
    EXPECT_EQ(screen->backKeys, 1);
    EXPECT_TRUE(life.heard.empty());
    dispatcher->removeDelegate(screen);

    // With no screen answering, escape ends the run as closing does: false each time, but
    // terminate is heard only once.
    EXPECT_FALSE(key(SDLK_ESCAPE));
    EXPECT_FALSE(key(SDLK_ESCAPE));
    EXPECT_EQ(life.heard, (std::vector<std::string> { "terminate" }));
    EXPECT_EQ(screen->backKeys, 1);
    // The registration's record may still hold it until the pool drains.
    screen->release();
}

TEST_F(InputPumpTest, PumpReportsAQuitRequest)
{
    // A first pump handles whatever SDL already held, so the next one meets the pushed quit.
    InputPump::pump();
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_FALSE(InputPump::pump());
    EXPECT_EQ(life.heard, (std::vector<std::string> { "terminate" }));
}

TEST_F(InputPumpTest, TypingReachesTheTextReceiver)
{
    TextReceiver receiver;
    CCIMEDispatcher* dispatcher = CCIMEDispatcher::sharedDispatcher();
    dispatcher->addDelegate(&receiver);
    // Attaching makes this receiver the one that typing reaches.
    dispatcher->attachDelegateWithIME(&receiver);

    SDL_Event editing {};
    editing.type = SDL_TEXTEDITING;
    std::strcpy(editing.edit.text, "h\xC3\xA9");
    // Composition in progress only marks text on the surface, and nothing reaches the receiver
    // yet.
    InputPump::handleEvent(editing);
    EXPECT_TRUE(gl.surface().hasMarkedText());

    SDL_Event text {};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "h\xC3\xA9llo");
    // Committed text clears the marked text and arrives as one insert.
    InputPump::handleEvent(text);
    EXPECT_FALSE(gl.surface().hasMarkedText());

    SDL_Event backspace {};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    // A backspace with no window id still reaches the receiver as a delete.
    InputPump::handleEvent(backspace);

    // Composed text is committed when the composition is let go.
    gl.surface().setMarkedText("ab");
    gl.surface().unmarkText();
    // The second unmark has nothing left to commit, so "ab" is heard once.
    gl.surface().unmarkText();

    EXPECT_EQ(receiver.heard, (std::vector<std::string> { "h\xC3\xA9llo", "<delete>", "ab" }));
    // Removed before the receiver goes out of scope, so the dispatcher holds no pointer to it.
    dispatcher->removeDelegate(&receiver);
}

// Values set during a run are on disk once the application has gone to the
// background, and again when it terminates.
TEST_F(InputPumpTest, BackgroundAndTerminateWriteTheStores)
{
    // True only if the whole file can be read and its bytes contain the text.
    auto fileHolds = [](const std::string& path, const std::string& text) {
        std::vector<unsigned char> bytes;
        return FileIO::readWholeFile(path, "rb", bytes)
            && std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
    };
    // The engine's CCUserDefault store is the XML file in the library folder, and UserDefaults
    // reports its own path.
    const std::string xmlPath = AppFolders::library() + "/UserDefault.xml";

    CCUserDefault::sharedUserDefault()->setStringForKey("engineKey", "first");
    UserDefaults::standardUserDefaults().setString("defaultsKey", "first");
    // Minimising takes the application to the background, which writes both stores.
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(fileHolds(xmlPath, "first"));
    EXPECT_TRUE(fileHolds(UserDefaults::standardUserDefaults().path(), "first"));

    CCUserDefault::sharedUserDefault()->setStringForKey("engineKey", "second");
    UserDefaults::standardUserDefaults().setString("defaultsKey", "second");
    // Closing terminates, which writes both stores again with the new values.
    windowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(fileHolds(xmlPath, "second"));
    EXPECT_TRUE(fileHolds(UserDefaults::standardUserDefaults().path(), "second"));

    CCUserDefault::purgeSharedUserDefault();
    UserDefaults::resetStandardUserDefaults();
}
