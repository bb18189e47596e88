// Receivers of typed text and of the on-screen keyboard's show and hide
// notices.
#pragma once

#include <cstddef>

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {

// Rectangles in the surface view's coordinates; the duration in seconds.
struct CCIMEKeyboardNotificationInfo {
    CCRect begin;
    CCRect end;
    float duration = 0.0f;
};

class CCIMEDelegate {
public:
    virtual ~CCIMEDelegate() = default;

    // UTF-8 bytes, not terminated.
    virtual void insertText(const char* /*text*/, std::size_t /*length*/) { }
    virtual void deleteBackward() { }

    virtual void keyboardWillShow(CCIMEKeyboardNotificationInfo& /*info*/) { }
    virtual void keyboardDidShow(CCIMEKeyboardNotificationInfo& /*info*/) { }
    virtual void keyboardWillHide(CCIMEKeyboardNotificationInfo& /*info*/) { }
    virtual void keyboardDidHide(CCIMEKeyboardNotificationInfo& /*info*/) { }
};

} // namespace engine2d
