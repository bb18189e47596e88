// Hears the offer wall: its connection is logged, and points the player
// earned there become coins (with the reward alert) and are spent on the
// wall, so that they pay once. One shared instance, made on first use.
#pragma once

#include "shell/OfferWall.h"

class OfferWallDelegate : public OfferWallListener {
public:
    static OfferWallDelegate* sharedManager();
    static void purgeShared();

    void offerWallConnected() override;
    void offerWallConnectionFailed() override;
    // One or more points: as many coins, then the points spent. Anything
    // else grants nothing.
    void getUpdatePoints(int points) override;

    virtual ~OfferWallDelegate();

private:
    OfferWallDelegate() = default;
};
