/*
 * Owns the root view controller for as long as it lives and registers that controller with
 * CCDirectorAddition on construction.
 */
#include "shell/CCRootViewController.h"

#include "shell/CCDirectorAddition.h"
#include "shell/GLViewSubviews.h"
#include "shell/RootViewControllerBase.h"

CCRootViewController::CCRootViewController()
    : m_viewController(std::make_unique<RootViewControllerBase>())
{
    m_viewController->viewDidLoad();
    // Its view goes over the GL view.
    GLViewSubviews::shared();
    CCDirectorAddition::setCurrentRootViewController(m_viewController.get());
}

CCRootViewController::~CCRootViewController()
{
    // The registration is cleared only while it still names this controller, so one made by a
    // later holder is kept.
    if (CCDirectorAddition::sharedDirectorAddition()->currentRootViewController() == m_viewController.get()) {
        CCDirectorAddition::setCurrentRootViewController(nullptr);
    }
}

void CCRootViewController::showEBViewController() { m_viewController->showEBViewController(); }
