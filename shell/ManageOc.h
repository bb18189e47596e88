// The ad library's delegate: while ads may show, a view it hands over
// slides in over the GL view, and out again when it goes; the automatic
// banner moves the game scene's buttons out of its way and back. Failures
// are only logged. Made once by the ad bridge's set-up.
#pragma once

#include "sdk/ads/TessimoAdDelegate.h"

class ManageOc : public TessimoAdDelegate {
public:
    void didReceived(engine2d::CCNode* adView, const TMAdParameters& parameters) override;
    void willDismiss(engine2d::CCNode* adView, const TMAdParameters& parameters) override;
    void didFailWithMessage(int code) override;

    virtual ~ManageOc() = default;
};
