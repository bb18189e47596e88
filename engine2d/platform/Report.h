// The report channel: one line for the person running the program about each
// thing that went wrong and was handled (a bad file, a failed request, a
// missing resource). Every part of the program reports through it, so the
// lines share one form, "velorin: <text>", and a test can take them instead
// of standard error.
#pragma once

#include <cstdarg>

namespace engine2d {

// Reports one event, formatted as printf does. Line breaks in the text become
// spaces, so an event is always one line. Safe to call from any thread.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same, for a caller with its own variable arguments.
void reportv(const char* format, va_list arguments) __attribute__((format(printf, 1, 0)));

// Where reports go: the text of one event, without the prefix or a line
// break. The default writes "velorin: <text>" and a line break on standard
// error. Calls are serialised, so a sink needs no lock of its own, but it
// must not report itself. Null restores the default; returns the previous
// sink.
using ReportSink = void (*)(const char* text);
ReportSink setReportSink(ReportSink sink);

} // namespace engine2d
