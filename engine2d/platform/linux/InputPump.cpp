/*
 * Turns SDL events into application lifecycle callbacks and touch, text and back-key calls on the
 * shared GLSurface. File-level flags remember whether the application is active, in the
 * background, holding the left mouse button or already terminated. These flags make each lifecycle
 * transition happen once even when SDL reports it twice. Entering the background and terminating
 * also flush the user defaults and key-value stores. pump drains the SDL queue each frame and
 * returns false once any event asks to close. reset restores the flags for a new run.
 */
#include "engine2d/platform/linux/InputPump.h"

#include "engine2d/CCDirector.h"
#include "engine2d/keypad_dispatcher/CCKeypadDispatcher.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/platform/UserDefaults.h"
#include "engine2d/support/user_default/CCUserDefault.h"

#include <SDL.h>

#include <cstring>

namespace engine2d {

namespace {

    // May stay null; every transition still updates its flag and saves stores without a listener.
    ApplicationEvents* g_events = nullptr;
    // The application starts active and in the foreground, so the first focus gain or restore does
    // nothing.
    bool g_active = true;
    bool g_background = false;
    bool g_mouseDown = false;
    bool g_terminated = false;

    // What was set during the run reaches the disk whenever the application may
    // not come back: the user defaults, as the system would write them, and the
    // engine's key-value file.
    void saveStores()
    {
        CCUserDefault::flushSharedUserDefault();
        UserDefaults::standardUserDefaults().synchronize();
    }

    void resignActive()
    {
        // Repeated focus loss, or focus loss followed by minimising, yields one
        // applicationWillResignActive.
        if (!g_active) {
            return;
        }
        g_active = false;
        if (g_events) {
            g_events->applicationWillResignActive();
        }
    }

    void becomeActive()
    {
        if (g_active) {
            return;
        }
        g_active = true;
        if (g_events) {
            g_events->applicationDidBecomeActive();
        }
    }

    void enterBackground()
    {
        if (g_background) {
            return;
        }
        g_background = true;
        if (g_events) {
            g_events->applicationDidEnterBackground();
        }
        // Saving after the callback keeps anything the application stores while going to the
        // background.
        saveStores();
    }

    void enterForeground()
    {
        if (!g_background) {
            return;
        }
        g_background = false;
        if (g_events) {
            g_events->applicationWillEnterForeground();
        }
    }

    // The order the application expects: it resigns active before it goes to the
    // background and comes to the foreground before it becomes active again.
    bool handleWindowEvent(const SDL_WindowEvent& event)
    {
        switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            resignActive();
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            resignActive();
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            enterForeground();
            becomeActive();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            InputPump::terminate();
            // Returning false makes pump report the window as closed.
            return false;
        default:
            break;
        }
        return true;
    }

    // Mouse positions are in window pixels; the surface takes points.
    GLSurface::SystemTouch mouseTouch(const GLSurface& surface, int x, int y)
    {
        int windowWidth = 0;
        int windowHeight = 0;
        surface.windowSize(windowWidth, windowHeight);
        // With an 800-pixel-wide window over a 1600-point surface the scale is 2, so x = 100
        // becomes 200; a zero window size falls back to 1.
        float scaleX = windowWidth > 0 ? static_cast<float>(surface.getWidth()) / windowWidth : 1.0f;
        float scaleY = windowHeight > 0 ? static_cast<float>(surface.getHeight()) / windowHeight : 1.0f;
        return { InputPump::kMouseIdentity, x * scaleX, y * scaleY };
    }

    void handleMouseButton(GLSurface& surface, const SDL_MouseButtonEvent& event)
    {
        // Taps on a touch screen also arrive as mouse clicks; the finger events
        // carry them already.
        if (event.which == SDL_TOUCH_MOUSEID || event.button != SDL_BUTTON_LEFT) {
            return;
        }
        std::vector<GLSurface::SystemTouch> touches = { mouseTouch(surface, event.x, event.y) };
        // g_mouseDown pairs began with ended: a second press without a release, or a release
        // without a press, is ignored.
        if (event.state == SDL_PRESSED && !g_mouseDown) {
            g_mouseDown = true;
            surface.touchesBegan(touches);
        } else if (event.state == SDL_RELEASED && g_mouseDown) {
            g_mouseDown = false;
            surface.touchesEnded(touches);
        }
    }

    void handleMouseMotion(GLSurface& surface, const SDL_MouseMotionEvent& event)
    {
        // Motion turns into touches only while the left button is held, so hovering produces
        // nothing.
        if (event.which == SDL_TOUCH_MOUSEID || !g_mouseDown) {
            return;
        }
        surface.touchesMoved({ mouseTouch(surface, event.x, event.y) });
    }

    // Finger positions come normalised to the window, 0 to 1 on each axis.
    void handleFinger(GLSurface& surface, const SDL_TouchFingerEvent& event)
    {
        // Masking the 64-bit finger id to 31 bits keeps it a non-negative int: id 0x100000005
        // becomes 5.
        int identity = static_cast<int>(event.fingerId & 0x7fffffff);
        std::vector<GLSurface::SystemTouch> touches
            = { { identity, event.x * surface.getWidth(), event.y * surface.getHeight() } };
        if (event.type == SDL_FINGERDOWN) {
            surface.touchesBegan(touches);
        } else if (event.type == SDL_FINGERMOTION) {
            surface.touchesMoved(touches);
        } else {
            // Only down, motion and up are routed here, so this branch handles finger up.
            surface.touchesEnded(touches);
        }
    }

} // namespace

void InputPump::setApplicationEvents(ApplicationEvents* events) { g_events = events; }

bool InputPump::pump()
{
    // The loop keeps draining after a close request, so the queue is empty either way, and the
    // result stays false once any event returned false.
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (!handleEvent(event)) {
            open = false;
        }
    }
    return open;
}

bool InputPump::handleEvent(const SDL_Event& event)
{
    // Quit is handled before the surface check, so it works even with no surface.
    if (event.type == SDL_QUIT) {
        terminate();
        return false;
    }
    GLSurface* surface = GLSurface::shared();
    if (!surface) {
        // With no surface, every other event is dropped and the run continues.
        return true;
    }
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (event.window.windowID == surface->windowId()) {
            return handleWindowEvent(event.window);
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.windowID == surface->windowId()) {
            handleMouseButton(*surface, event.button);
        }
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.windowID == surface->windowId()) {
            handleMouseMotion(*surface, event.motion);
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        // Finger and text events are not filtered by window id, unlike window and mouse events.
        handleFinger(*surface, event.tfinger);
        break;
    case SDL_TEXTINPUT:
        surface->insertText(event.text.text, std::strlen(event.text.text));
        break;
    case SDL_TEXTEDITING:
        surface->setMarkedText(event.edit.text);
        break;
    case SDL_KEYDOWN:
        // Backspace deletes in the surface text on every press, including repeats; Escape acts as
        // the back key only on its first press in this window.
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            surface->deleteBackward();
        } else if (event.key.keysym.sym == SDLK_ESCAPE && !event.key.repeat
            && event.key.windowID == surface->windowId()) {
            return pressBackKey();
        }
        break;
    default:
        break;
    }
    return true;
}

bool InputPump::pressBackKey()
{
    CCKeypadDispatcher* dispatcher = CCDirector::sharedDirector()->getKeypadDispatcher();
    // When the dispatcher consumes the back key the run goes on; otherwise the application
    // terminates and pump returns false.
    if (dispatcher && dispatcher->dispatchBackKey()) {
        return true;
    }
    terminate();
    return false;
}

// Closing the window, the quit request that follows it and the end of the
// run loop terminate once.
void InputPump::terminate()
{
    if (g_terminated) {
        return;
    }
    if (g_events) {
        g_events->applicationWillTerminate();
    }
    saveStores();
    // The flag is set after the callback and the save, and only the first call gets past the
    // guard.
    g_terminated = true;
}

// g_events is kept, so the same listener gets the lifecycle calls of the next run.
void InputPump::reset()
{
    g_active = true;
    g_background = false;
    g_mouseDown = false;
    g_terminated = false;
}

} // namespace engine2d
