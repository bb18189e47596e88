/*
 * Routes message boxes through a replaceable hook that defaults to one report line. It builds the
 * assertion text from file, function and line, and keeps the engine log silent.
 */
#include "engine2d/platform/CCCommon.h"

#include "engine2d/platform/Report.h"

#include <cstdio>
#include <string>

namespace engine2d {

namespace {

    void writeToStderr(const char* message, const char* title) { report("%s: %s", title, message); }

    MessageBoxHook g_hook = writeToStderr;

} // namespace

void CCMessageBox(const char* message, const char* title)
{
    g_hook(message ? message : "", title ? title : "");
}

MessageBoxHook setMessageBoxHook(MessageBoxHook hook)
{
    MessageBoxHook previous = g_hook;
    // Passing null restores the default writer. The returned previous hook lets a caller put it
    // back afterwards.
    g_hook = hook ? hook : writeToStderr;
    return previous;
}

void CCLog(const char*, ...) { }

void reportAssertFailure(const char* file, const char* function, int line)
{
    std::string path = file ? file : "";
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    // The extension is dropped only when the last dot comes after the last slash.
    // "engine2d/foo.cpp" becomes "engine2d/foo", while "a.dir/main" is kept whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        path.erase(dot);
    }
    char text[1024];
    // Text longer than the 1024-byte buffer is truncated by snprintf.
    std::snprintf(text, sizeof text, "%s function:%s line:%d", path.c_str(), function ? function : "", line);
    CCMessageBox(text, "Assert error");
}

} // namespace engine2d
