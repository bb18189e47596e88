// Keeps the back-key and menu-key receivers in order of registration and
// hands the back key (on this system the Escape key of the window) to one of
// them: the panel on top. A panel registers as it opens and leaves as it
// closes, so the one registered last is the one opened last, in front of the
// scene's own receiver and of the panels it was opened from. Panels stacked
// over each other (a pause menu hidden under the stage map it opened, the
// map under its unlock dialog) all stay registered, and only the one in
// front may act on the key.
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

    // The shown receiver registered last hears keyBackClicked: first among
    // the views over the GL view (the director's overlay node), then in the
    // running scene. Shown means visible with every node above it. When no
    // receiver is shown, the one registered last hears it. False when there
    // is none: no screen answers the key.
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
