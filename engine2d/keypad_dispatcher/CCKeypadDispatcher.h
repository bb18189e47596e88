// Keeps the back-key and menu-key receivers in order of registration and
// hands them the back key (on this system the Escape key of the window).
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

    // Every receiver registered when the key comes hears keyBackClicked,
    // oldest first. False when there is none: no screen answers the key.
    bool dispatchBackKey();

    // The CCKeypadHandlers, oldest first.
    CCArray* getDelegates() const { return m_delegates; }

private:
    CCArray* m_delegates;
};

} // namespace engine2d
