// SDL's events for the shared GL surface.
//
// The left mouse button is one touch and every finger another; both reach
// the surface's touch entry points with positions in points. Typed text,
// text being composed and the backspace key go to the surface's text input.
// The Escape key is the keypad dispatcher's back key, which reaches the
// panel on top; while no screen answers the key, it ends the run as closing
// the window does.
// Window events become the application's life-cycle events: losing the focus
// resigns active, minimising sends the application to the background,
// restoring brings it back, gaining the focus makes it active again, and
// closing the window terminates it. Going to the background and terminating
// also write the user defaults and the engine's key-value file.
#pragma once

#include "engine2d/platform/ApplicationEvents.h"

union SDL_Event;

namespace engine2d {

class InputPump {
public:
    // The identity the mouse's touch carries; fingers never have it.
    static constexpr int kMouseIdentity = -1;

    // Not owned; null for none.
    static void setApplicationEvents(ApplicationEvents* events);

    // Handles every waiting event. False once the window has been closed.
    static bool pump();

    // One event; false when it closes the window.
    static bool handleEvent(const SDL_Event& event);

    // The back key, as Escape or a touch script presses it. False when no
    // screen answers it and the run ends.
    static bool pressBackKey();

    // The application ends: applicationWillTerminate, then the stores are
    // written. Only the first call after reset acts; closing the window and
    // the quit event call it too.
    static void terminate();

    // Back to the starting state: active, in the foreground, no button down,
    // not terminated.
    static void reset();
};

} // namespace engine2d
