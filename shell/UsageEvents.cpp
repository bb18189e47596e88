/*
 * Records usage events as lines, one per event, through a replaceable recorder. By default a file
 * recorder appends them to a file in the caches folder. Each line is the event name followed by
 * tab-separated key=value pairs in map order. Tabs and line breaks inside the name, keys and
 * values become spaces, so one event never spans two lines. The file recorder caps both line and
 * file size, and installRecorder(nullptr) restores it as the destination.
 */
#include "shell/UsageEvents.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <vector>

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/Report.h"

using namespace engine2d;

namespace {

// Appends the line, first dropping the older half of the file when the line
// would take it past the bound.
class FileRecorder : public UsageEventRecorder {
public:
    void record(const std::string& name, const UsageParameters& parameters) override
    {
        const std::string path = UsageEvents::filePath();
        // The key names the application to the analytics service and is a
        // secret: the file says that a session started, not with which key.
        UsageParameters written = parameters;
        written.erase(UsageEvents::kApiKeyParameter);
        std::string line = UsageEvents::lineFor(name, written);
        // Long lines are cut before the newline is added, so a written line holds at most
        // kMaxLineBytes plus one byte.
        if (line.size() > UsageEvents::kMaxLineBytes) {
            line.resize(UsageEvents::kMaxLineBytes);
        }
        line += "\n";
        FILE* file = FileIO::openFile(path, "ab");
        struct stat status;
        // The size is checked through the open append handle. When fstat fails, the line is
        // appended with no trimming.
        if (file && fstat(fileno(file), &status) == 0
            && static_cast<std::size_t>(status.st_size) + line.size() > UsageEvents::kMaxFileBytes) {
            std::fclose(file);
            // The handle is closed before the rewrite, and the file is reopened so the append goes
            // to the trimmed file.
            keepNewerHalf(path);
            file = FileIO::openFile(path, "ab");
        }
        if (!file) {
            reportOnce(path);
            return;
        }
        std::fwrite(line.data(), 1, line.size(), file);
        std::fclose(file);
    }

private:
    static void keepNewerHalf(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        std::error_code ignored;
        // An unreadable file is removed rather than left to grow.
        if (!FileIO::readWholeFile(path, "rb", bytes)) {
            std::filesystem::remove(path, ignored);
            return;
        }
        // From the first whole line of the newer half.
        size_t start = std::max<size_t>(bytes.size() / 2, 1);
        // Start is at least 1, so bytes[start - 1] is always in range. For example, 10 bytes with
        // a newline at index 6 give start 7, keeping bytes 7 to 9. With no newline after the
        // midpoint, start reaches the end and the file is left empty.
        while (start < bytes.size() && bytes[start - 1] != '\n') {
            ++start;
        }
        if (!FileIO::writeFileAtomically(path, bytes.data() + start, bytes.size() - start)) {
            std::filesystem::remove(path, ignored);
        }
    }

    void reportOnce(const std::string& path)
    {
        // Only the first failure of this recorder is reported, so a failing disk does not repeat
        // the message for every event.
        if (!m_reported) {
            report("usage events cannot be written to %s", path.c_str());
            m_reported = true;
        }
    }

    bool m_reported = false;
};

FileRecorder s_fileRecorder;
UsageEventRecorder* s_recorder = nullptr;

UsageEventRecorder& recorder() { return s_recorder ? *s_recorder : s_fileRecorder; }

std::string flattened(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return out;
}

} // namespace

namespace UsageEvents {

void installRecorder(UsageEventRecorder* installed) { s_recorder = installed; }

std::string filePath() { return AppFolders::caches() + "/" + kFileName; }

std::string lineFor(const std::string& name, const UsageParameters& parameters)
{
    std::string line = flattened(name);
    for (const auto& [key, value] : parameters) {
        line += "\t" + flattened(key) + "=" + flattened(value);
    }
    return line;
}

void startSession(const std::string& apiKey, const std::string& appVersion)
{
    recorder().record("sessionStart", { { kApiKeyParameter, apiKey }, { "appVersion", appVersion } });
}

void logError(const std::string& errorId, const std::string& message, const std::string& exception)
{
    recorder().record("logError", { { "errorId", errorId }, { "message", message }, { "exception", exception } });
}

} // namespace UsageEvents

void flurryLogEvent(const char* name)
{
    // A null name drops the event without recording anything.
    if (!name) {
        return;
    }
    recorder().record(name, {});
}

void flurryLogEventWithParameters(const char* name, const UsageParameters& parameters)
{
    if (!name) {
        return;
    }
    recorder().record(name, parameters);
}
