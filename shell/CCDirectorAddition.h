// Finds the current root view controller and presents or dismisses modal
// views on it. Without a root view controller (or, to dismiss, without a
// modal view) the requests do nothing.
#pragma once

namespace engine2d {
class CCNode;
}

class RootViewControllerBase;

class CCDirectorAddition {
public:
    static CCDirectorAddition* sharedDirectorAddition();

    RootViewControllerBase* currentRootViewController() const;
    // The holder of the root view controller names it here while it lives.
    static void setCurrentRootViewController(RootViewControllerBase* controller);

    void rootViewControllerPresentModalViewController(engine2d::CCNode* view, bool animated);
    void rootViewControllerDismissModalViewControllerAnimated(bool animated);

private:
    CCDirectorAddition() = default;
};
