// The swipe control: a standard (multi-touch) receiver of the touch
// dispatcher that turns touch sets into the delegate's four callbacks, using
// the first touch of each set.
#pragma once

#include "engine2d/touch_dispatcher/CCTouchDelegateProtocol.h"
#include "framework/QNControl.h"

class QNSwipe : public QNControl, public engine2d::CCStandardTouchDelegate {
public:
    // The shared swipe, made disabled and without a delegate when there is none.
    static QNSwipe* sharedSwipe();

    // Registers with the touch dispatcher (priority 0) when enabled and
    // leaves it when disabled; the same state again does nothing.
    void setEnabled(bool enabled) override;

    void ccTouchesBegan(engine2d::CCSet* touches, void* event) override;
    void ccTouchesMoved(engine2d::CCSet* touches, void* event) override;
    void ccTouchesEnded(engine2d::CCSet* touches, void* event) override;
    void ccTouchesCancelled(engine2d::CCSet* touches, void* event) override;
};
