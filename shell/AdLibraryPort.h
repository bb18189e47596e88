// The game's ad port filled with the shell's ad bridges. Installed by the
// application object at launch.
#pragma once

#include "game/ports/AdsPort.h"
#include "shell/LibraryBridges.h"

class AdLibraryPort : public AdsPort {
public:
    void requestFixedAdWithDelay(float seconds) override { ::requestFixedAdWithDelay(seconds); }
    void logAdEvent(int type) override { ::logAdEvent(type); }
    void removeAds() override { ::removeAds(); }
    void showMoreGames() override { ::showMoreGames(); }
    void showOfferWall() override { showTapjoyOffers(); }
};
