// Keeps the back-key and menu-key receivers in order of registration. This
// system has no such keys, so nothing delivers key events to them.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCArray;
class CCKeypadDelegate;

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // A receiver added twice is registered twice.
    void addDelegate(CCKeypadDelegate* delegate);
    // Removes the receiver's first registration.
    void removeDelegate(CCKeypadDelegate* delegate);

    // The CCKeypadHandlers, oldest first.
    CCArray* getDelegates() const { return m_delegates; }

private:
    CCArray* m_delegates;
};

} // namespace engine2d
