// The game's window and the run loop around it.
//
// The command line (or the settings VELORIN_DEVICE and VELORIN_SCALE) picks
// the device: a phone (480x320 points) or a tablet (1024x768 points) at
// content scale 1 or 2; the default is a phone at scale 2, a 960x640 window.
// The window is opened at that size, or offscreen when running headless, and
// the engine's GL view is named and sized after it. A device screen larger
// than the desktop's usable area keeps its pixels and is shown scaled down in
// a window that fits. While the frame driver runs, SDL's events and an
// optional touch script feed the surface, and the last frame can be written
// out as a PNG.
//
// Bad values, wherever they come from, are refused in one line on standard
// error that names the value and what is accepted.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine2d::AppWindow {

struct Options {
    bool headless = false;
    bool tablet = false;
    float scale = 2.0f;
    std::string snapshot; // PNG of the last frame, or empty
    std::string touchScript; // touches to play, or empty
};

// Applies the device settings to `options`; false after one line about a
// bad setting.
bool readSettings(Options& options);

// Recognises one of the window's options at argv[index]: "--device
// phone|tablet", "--scale 1|2", "--snapshot FILE" (a PNG file in an existing
// folder), "--touch-script FILE" (read and checked now). Returns the number
// of arguments it used, 0 when argv[index] is not one of them, or -1 after
// one line about a missing or bad value (a value starting with "--" is an
// option, never a value).
int parseOption(int argc, char** argv, int index, Options& options);

// One line per option, for the usage text.
void printHelp(FILE* out);

// Sets the device profile, opens the surface (headless: SDL's offscreen
// driver), names the GL view and gives it the device's frame size, and
// hooks the event pump and the touch script into the frame driver. False,
// with the reason on standard error, when no surface can be opened, the
// touch script cannot be read or the snapshot file is read-only; without
// headless also when no display can show the window ("no display: set
// DISPLAY or run with --headless").
bool open(const Options& options, const char* name);

// Runs the frame driver until the window is closed, the run loop ends, the
// process is asked to stop (see FrameDriver::quitOnSignals), or `frames`
// display-link calls have been made (0: no limit). With a snapshot asked
// for, the last frame presented is written as a PNG. Returns false when the
// snapshot could not be written.
bool run(uint64_t frames);

// Ends the application as closing the window does, unless that happened
// already (applicationWillTerminate, and the stores written), then unhooks
// the event pump and closes the surface.
void close();

} // namespace engine2d::AppWindow
