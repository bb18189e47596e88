// Opens a URL with the desktop's opener (xdg-open).
//
// Only http, https and mailto URLs are opened; anything else is refused. The
// opener is started directly with the URL as its one argument, never through
// a shell. Without a display (neither DISPLAY nor WAYLAND_DISPLAY set) the URL
// is written on standard error instead.
#pragma once

namespace engine2d::UrlOpener {

// True when the URL was handed to the opener (or logged, headless).
bool open(const char* url);

// True when a desktop is there to take URLs (a display); headless, open
// only logs them.
bool hasDesktop();

// True for a URL this module would open: an allowed scheme and no blanks or
// control characters.
bool isAllowed(const char* url);

} // namespace engine2d::UrlOpener
