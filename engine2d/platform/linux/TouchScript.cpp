/*
 * Parses a text script of timed touches and back-key presses and replays it against a GL surface.
 * parse() checks each line with readEntry(), which uses Fields to split the line and
 * locale-independent number reading. Any bad line empties the script. load() vets the file before
 * parsing. playUntil() advances m_next through the entries whose time has come, batching touch
 * lines into single events.
 */
#include "engine2d/platform/linux/TouchScript.h"

#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/GLSurface.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/linux/InputPump.h"
#include "engine2d/support/InputLimits.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace engine2d {

namespace {

    // Fields are separated by spaces or tabs; numbers are read without regard to
    // the locale, so "0.5" means the same everywhere.
    class Fields {
    public:
        explicit Fields(const std::string& line)
            : m_line(line)
        {
        }

        // Each call returns the next run of non-separator characters and moves past it. It returns
        // false once only separators remain.
        bool next(std::string_view& field)
        {
            size_t start = m_line.find_first_not_of(" \t\r", m_pos);
            if (start == std::string::npos) {
                return false;
            }
            size_t end = m_line.find_first_of(" \t\r", start);
            if (end == std::string::npos) {
                end = m_line.size();
            }
            field = std::string_view(m_line).substr(start, end - start);
            m_pos = end;
            return true;
        }

        bool atEnd() const { return m_line.find_first_not_of(" \t\r", m_pos) == std::string::npos; }

    private:
        // This is a reference, so the line passed in must outlive the Fields object.
        const std::string& m_line;
        size_t m_pos = 0;
    };

    template <typename Number> bool readNumber(std::string_view field, Number& value)
    {
        const char* end = field.data() + field.size();
        // The whole field must be a number. For example, "1.5x" fails, and "1.5" fails for an
        // integer identity. from_chars ignores the locale.
        auto result = std::from_chars(field.data(), end, value);
        return result.ec == std::errc() && result.ptr == end;
    }

    bool readPhase(std::string_view field, TouchScript::Phase& phase)
    {
        static const struct {
            const char* name;
            TouchScript::Phase phase;
        } phases[] = {
            { "began", TouchScript::Phase::Began },
            { "moved", TouchScript::Phase::Moved },
            { "ended", TouchScript::Phase::Ended },
            { "cancelled", TouchScript::Phase::Cancelled },
        };
        for (const auto& known : phases) {
            if (field == known.name) {
                phase = known.phase;
                return true;
            }
        }
        return false;
    }

    // The reason a line is wrong, or null when it is a good entry.
    const char* readEntry(const std::string& line, double previousTime, TouchScript::Entry& entry)
    {
        Fields fields(line);
        std::string_view field;
        if (!fields.next(field) || !readNumber(field, entry.time) || !std::isfinite(entry.time)
            || entry.time < 0.0) {
            return "expected a time in seconds, 0 or more";
        }
        // An equal time is allowed, so several fingers can share one moment.
        if (entry.time < previousTime) {
            return "the time goes back";
        }
        if (!fields.next(field)) {
            return "expected a phase (began, moved, ended or cancelled) or key";
        }
        // A key line has no identity or position, and the entry keeps the zeros it was created
        // with.
        if (field == "key") {
            if (!fields.next(field) || field != "back") {
                return "expected the key's name: back";
            }
            entry.phase = TouchScript::Phase::BackKey;
            return fields.atEnd() ? nullptr : "unexpected text after the key's name";
        }
        if (!readPhase(field, entry.phase)) {
            return "expected a phase (began, moved, ended or cancelled) or key";
        }
        if (!fields.next(field) || !readNumber(field, entry.identity)) {
            return "expected a touch identity (an integer)";
        }
        if (!fields.next(field) || !readNumber(field, entry.x) || !std::isfinite(entry.x)) {
            return "expected x in points";
        }
        if (!fields.next(field) || !readNumber(field, entry.y) || !std::isfinite(entry.y)) {
            return "expected y in points";
        }
        if (!fields.atEnd()) {
            return "unexpected text after y";
        }
        return nullptr;
    }

} // namespace

bool TouchScript::parse(const std::string& text, const std::string& name)
{
    // Cleared first so that a failed parse leaves the script empty.
    m_entries.clear();
    m_next = 0;
    std::vector<Entry> entries;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are still counted, so the numbers in reports match the file's
        // own lines.
        ++number;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#') {
            continue;
        }
        Entry entry {};
        // The first entry is checked against time 0.
        const char* error = readEntry(line, entries.empty() ? 0.0 : entries.back().time, entry);
        if (error) {
            report("touch script %s line %d: %s", name.c_str(), number, error);
            return false;
        }
        entries.push_back(entry);
    }
    // Entries are built in a local vector and only stored once every line is good.
    m_entries = std::move(entries);
    return true;
}

bool TouchScript::load(const std::string& path)
{
    m_entries.clear();
    m_next = 0;
    // An empty file is a script without touches; a folder or a device is
    // not a script at all.
    struct stat status;
    std::vector<unsigned char> bytes;
    const char* reason = nullptr;
    // Each rejection is turned into a reason and reported the same way. An oversized file is the
    // exception: it is reported by the limit check itself.
    if (stat(path.c_str(), &status) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(status.st_mode)) {
        reason = "it is a folder";
    } else if (!S_ISREG(status.st_mode)) {
        reason = "it is not a regular file";
    } else if (!InputLimits::withinLimit(static_cast<uint64_t>(status.st_size), InputLimits::kMaxFileBytes,
                   "bytes", "touch script " + path)) {
        return false; // reported in its own line
    } else if (!FileIO::readWholeFile(path, "rb", bytes)) {
        reason = std::strerror(errno);
    }
    if (reason) {
        report("touch script %s: cannot be read: %s", path.c_str(), reason);
        return false;
    }
    return parse(std::string(bytes.begin(), bytes.end()), path);
}

bool TouchScript::playUntil(double seconds, GLSurface& surface)
{
    while (m_next < m_entries.size() && m_entries[m_next].time <= seconds) {
        const Entry& first = m_entries[m_next];
        if (first.phase == Phase::BackKey) {
            // m_next moves past the key before it is pressed, so a failed press does not repeat
            // when playback resumes.
            ++m_next;
            if (!InputPump::pressBackKey()) {
                return false;
            }
            continue;
        }
        std::vector<GLSurface::SystemTouch> touches;
        // Only consecutive entries with the same time and phase are grouped. For example, 1.00
        // began 1 followed by 1.00 began 2 gives one touchesBegan call with two touches.
        while (m_next < m_entries.size() && m_entries[m_next].time == first.time
            && m_entries[m_next].phase == first.phase) {
            const Entry& entry = m_entries[m_next++];
            touches.push_back({ entry.identity, entry.x, entry.y });
        }
        switch (first.phase) {
        case Phase::Began:
            surface.touchesBegan(touches);
            break;
        case Phase::Moved:
            surface.touchesMoved(touches);
            break;
        case Phase::Ended:
            surface.touchesEnded(touches);
            break;
        case Phase::Cancelled:
            surface.touchesCancelled(touches);
            break;
        case Phase::BackKey:
            break;
        }
    }
    return true;
}

} // namespace engine2d
