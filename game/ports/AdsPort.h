// What the game asks of the ad libraries (sdk/ads through the shell): the
// fixed banner. Without them no ad is shown.
#pragma once

#include "game/ports/Port.h"

class AdsPort : public Port<AdsPort> {
public:
    virtual void requestFixedAdWithDelay(float /*seconds*/) { }
};
