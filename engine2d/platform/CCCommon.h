// The message box, the engine's assertion box and its silent log.
//
// A failed engine check reports "file function:name line:n" through the
// message box titled "Assert error" and execution goes on. CCAssert yields the
// checked condition, so the caller guards right after the check:
//
//     if (!CCAssert(index < count, "index out of range")) return nullptr;
#pragma once

namespace engine2d {

// Shows a one-button alert and returns at once. Null texts show as empty.
void CCMessageBox(const char* message, const char* title);

// Where message boxes go. The default writes one line on standard error;
// the window layer and the tests install their own. Returns the previous hook.
using MessageBoxHook = void (*)(const char* message, const char* title);
MessageBoxHook setMessageBoxHook(MessageBoxHook hook);

// The engine log prints nothing.
void CCLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Forms "%s function:%s line:%d" and shows it titled "Assert error".
// The file is given relative to the project root; its extension is dropped.
void reportAssertFailure(const char* file, const char* function, int line);

} // namespace engine2d

#define CCAssert(cond, msg)                                                                                  \
    (static_cast<bool>(cond) ? true                                                                          \
                             : (::engine2d::reportAssertFailure(__FILE__, __func__, __LINE__),               \
                                 static_cast<void>(msg), false))
