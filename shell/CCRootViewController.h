// The engine-side holder of the root view controller, which the application
// object makes at launch: it makes the controller, loads its view (so the
// music player is set up) and puts that view over the GL view; it is the
// current root view controller for CCDirectorAddition while it lives.
#pragma once

#include <memory>

class RootViewControllerBase;

class CCRootViewController {
public:
    CCRootViewController();
    virtual ~CCRootViewController();
    CCRootViewController(const CCRootViewController&) = delete;
    CCRootViewController& operator=(const CCRootViewController&) = delete;

    void setWantsFullScreenLayout(bool /*fullScreen*/) { }
    // The start menu opens the goods shop through it.
    void showEBViewController();
    RootViewControllerBase* viewController() const { return m_viewController.get(); }

private:
    std::unique_ptr<RootViewControllerBase> m_viewController;
};
