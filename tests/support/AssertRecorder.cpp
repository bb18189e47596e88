/*
 * Captures assertion reports into a file-level list while a recorder lives. Every other message
 * box is passed on to the hook installed before it. The constructor empties the list and swaps in
 * the recording hook; the destructor puts the old hook back and empties the list again. The list
 * and the saved hook are shared by every recorder.
 */
#include "tests/support/AssertRecorder.h"

#include <cstring>

#include "engine2d/platform/CCCommon.h"

namespace velorin_test {

namespace {

std::vector<std::string> g_reports;
engine2d::MessageBoxHook g_previous = nullptr;

void record(const char* message, const char* title)
{
    if (std::strcmp(title, "Assert error") == 0) {
        g_reports.emplace_back(message);
    } else if (g_previous) {
        g_previous(message, title);
    }
}

} // namespace

AssertRecorder::AssertRecorder()
{
    g_reports.clear();
    g_previous = engine2d::setMessageBoxHook(record);
}

AssertRecorder::~AssertRecorder()
{
    engine2d::setMessageBoxHook(g_previous);
    g_previous = nullptr;
    g_reports.clear();
}

std::vector<std::string> AssertRecorder::functions() const
{
    // Reports read "<file> function:<name> line:<n>".
    std::vector<std::string> names;
    for (const std::string& report : g_reports) {
        // This parses the same way as the counter: "x.cpp function:f line:3" yields "f", and a
        // report without both markers is kept whole.
        size_t start = report.find(" function:");
        size_t end = report.rfind(" line:");
        if (start == std::string::npos || end == std::string::npos || end < start) {
            names.push_back(report);
            continue;
        }
        start += std::strlen(" function:");
        names.push_back(report.substr(start, end - start));
    }
    return names;
}

bool AssertRecorder::empty() const
{
    return g_reports.empty();
}

void AssertRecorder::clear()
{
    g_reports.clear();
}

} // namespace velorin_test
