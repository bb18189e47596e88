// Keeps the back-key and menu-key receivers in order of registration and
// hands the back key (on this system the Escape key of the window) to one of
// them: the panel the player sees on top. Panels stacked over each other
// (a pause menu hidden under the stage map it opened, the map under its
// unlock dialog) all stay registered, and only the one in front may act on
// the key.
#pragma once

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCArray;
class CCKeypadDelegate;
class CCKeypadHandler;

class CCKeypadDispatcher : public CCObject {
public:
    CCKeypadDispatcher();
    ~CCKeypadDispatcher() override;

    // A receiver added twice is registered twice.
    void addDelegate(CCKeypadDelegate* delegate);
    // Removes the receiver's first registration.
    void removeDelegate(CCKeypadDelegate* delegate);

    // The receiver drawn over every other shown receiver of the running
    // scene hears keyBackClicked; when no receiver is shown there, the one
    // registered last does. False when there is none: no screen answers the
    // key.
    bool dispatchBackKey();
    // The registration of the receiver that the back key would reach now,
    // or null.
    CCKeypadHandler* backKeyHandler() const;

    // The CCKeypadHandlers, oldest first.
    CCArray* getDelegates() const { return m_delegates; }

private:
    CCArray* m_delegates;
};

} // namespace engine2d
