// The window's root view controller: landscape only.
#pragma once

#include "shell/RootViewControllerBase.h"

class RootViewController : public RootViewControllerBase {
public:
    bool shouldAutorotateToInterfaceOrientation(int orientation) const;
    bool canBecomeFirstResponder() const { return false; }
};
