// What the game asks of the ad libraries (sdk/ through the shell): the
// fixed banner, the more-games panel, the offer wall, and the events they
// count (3 gold, 4 experience, 5 laser and 6 confusion shells from a chest).
// Without them no ad is shown and nothing is counted.
#pragma once

#include "game/ports/Port.h"

class AdsPort : public Port<AdsPort> {
public:
    virtual void requestFixedAdWithDelay(float /*seconds*/) { }
    virtual void logAdEvent(int /*type*/) { }
    // Takes the banner and the event ad off the screen.
    virtual void removeAds() { }
    // The maker's other games in a panel over play.
    virtual void showMoreGames() { }
    // The offer wall, where the platform has one.
    virtual void showOfferWall() { }
};
