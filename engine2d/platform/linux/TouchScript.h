// Touches read from a text file, for headless runs and tests.
//
// One touch per line: the time in seconds from the start of the run, the
// phase (began, moved, ended or cancelled), the touch's identity (an
// integer) and x, y in points with the origin at the top left:
//
//     # a tap, then a two-finger press
//     0.50 began 1 240 160
//     0.55 ended 1 240 160
//     1.00 began 1 100 100
//     1.00 began 2 300 100
//     1.20 ended 1 100 100
//     1.20 ended 2 300 100
//
// A line "TIME key back" presses the back key (Escape) instead:
//
//     2.00 key back
//
// Blank lines and lines starting with '#' are skipped. Times never decrease.
// Consecutive touch lines with the same time and phase make one event, as
// several fingers touching down together do; every key line is one press.
// The player feeds each touch event through the GL surface's touch entry
// points, exactly as real touches go, and each key press through the input
// pump's back key, exactly as Escape goes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine2d {

class GLSurface;

class TouchScript {
public:
    // BackKey is a press of the back key; its identity and position are 0.
    enum class Phase { Began, Moved, Ended, Cancelled, BackKey };

    struct Entry {
        double time;
        Phase phase;
        int identity;
        float x;
        float y;
    };

    // Replaces the script with the one in `text`. On a malformed line prints
    // "touch script <name> line <n>: <reason>" on standard error, leaves the
    // script empty and returns false.
    bool parse(const std::string& text, const std::string& name);
    // parse() of a file's content. A file that is missing, is a folder or
    // cannot be read is reported the same way ("touch script <path>: cannot be
    // read: <reason>"); an empty file is a script without touches.
    bool load(const std::string& path);

    // Feeds every event due by `seconds` after the start, in order. False
    // when a back key that no screen answers has ended the run (the events
    // after it wait).
    bool playUntil(double seconds, GLSurface& surface);

    bool finished() const { return m_next >= m_entries.size(); }
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
    size_t m_next = 0;
};

} // namespace engine2d
