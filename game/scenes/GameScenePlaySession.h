// The play session the nets, prizes and chests see while a game scene
// exists: the shared game scene credits their coins with its multiplier and
// the audio engine plays their sounds.
#pragma once

#include "framework/PlaySessionServices.h"

class GameScenePlaySession : public PlaySessionServices {
public:
    // The shared game controller shows the shared game scene.
    bool showsGameScene() override;
    int stageCoinMultiplier() override;
    void addCatchCoins(int coins) override;
    void playSoundEffect(const std::string& file) override;
};
