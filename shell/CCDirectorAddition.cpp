/*
 * Keeps one process-wide pointer to the current root view controller, which its holder sets and
 * clears, and passes modal present and dismiss requests to it. The shared instance is a
 * function-local static with no state of its own.
 */
#include "shell/CCDirectorAddition.h"

#include "shell/RootViewControllerBase.h"

namespace {

RootViewControllerBase* s_current = nullptr;

} // namespace

CCDirectorAddition* CCDirectorAddition::sharedDirectorAddition()
{
    static CCDirectorAddition shared;
    return &shared;
}

RootViewControllerBase* CCDirectorAddition::currentRootViewController() const { return s_current; }

void CCDirectorAddition::setCurrentRootViewController(RootViewControllerBase* controller) { s_current = controller; }

void CCDirectorAddition::rootViewControllerPresentModalViewController(BackKeySubview view, bool animated)
{
    // A view whose layer is null is dropped without reaching the controller.
    if (s_current && view.layer()) {
        s_current->presentModalViewController(view, animated);
    }
}

void CCDirectorAddition::rootViewControllerDismissModalViewControllerAnimated(bool animated)
{
    if (s_current && s_current->modalViewController()) {
        s_current->dismissModalViewControllerAnimated(animated);
    }
}
