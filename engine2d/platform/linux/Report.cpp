/*
 * Formats printf-style messages into single lines and hands them to a replaceable sink, which by
 * default prints them on standard error after a fixed prefix. report() forwards to reportv().
 * setReportSink() swaps the sink under the same mutex that guards every call to it, so the sink
 * cannot change while a message is being written.
 */
#include "engine2d/platform/Report.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine2d {

namespace {

    void writeReportToStderr(const char* text) { std::fprintf(stderr, "velorin: %s\n", text); }

    std::mutex g_reportMutex;
    ReportSink g_sink = writeReportToStderr;

} // namespace

void report(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    reportv(format, arguments);
    va_end(arguments);
}

void reportv(const char* format, va_list arguments)
{
    va_list measuring;
    va_copy(measuring, arguments);
    // The length is measured on a copy because vsnprintf consumes the list. A negative result,
    // from an encoding error, leaves the text empty.
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    }
    // A path or a server's text may carry line breaks; they must not split
    // the event or forge another line.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');

    // The mutex is not recursive, so a sink that calls report() itself would block forever.
    std::lock_guard<std::mutex> lock(g_reportMutex);
    g_sink(text.c_str());
}

ReportSink setReportSink(ReportSink sink)
{
    std::lock_guard<std::mutex> lock(g_reportMutex);
    ReportSink previous = g_sink;
    g_sink = sink ? sink : writeReportToStderr;
    return previous;
}

} // namespace engine2d
