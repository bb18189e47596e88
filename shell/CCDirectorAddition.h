// Finds the current root view controller and presents or dismisses modal
// views on it. Without a root view controller (or, to dismiss, without a
// modal view) the requests do nothing.
#pragma once

#include "shell/GLViewSubviews.h"

class RootViewControllerBase;

class CCDirectorAddition {
public:
    static CCDirectorAddition* sharedDirectorAddition();

    RootViewControllerBase* currentRootViewController() const;
    // The holder of the root view controller names it here while it lives.
    static void setCurrentRootViewController(RootViewControllerBase* controller);

    void rootViewControllerPresentModalViewController(BackKeySubview view, bool animated);
    void rootViewControllerDismissModalViewControllerAnimated(bool animated);

private:
    CCDirectorAddition() = default;
};
