/*
 * Accepts only the two landscape orientations when asked whether to rotate.
 */
#include "shell/RootViewController.h"

namespace {

// The platform's landscape orientations.
constexpr int kLandscapeRight = 3;
constexpr int kLandscapeLeft = 4;

} // namespace

bool RootViewController::shouldAutorotateToInterfaceOrientation(int orientation) const
{
    return orientation == kLandscapeLeft || orientation == kLandscapeRight;
}
