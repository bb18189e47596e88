// The play session the nets, prizes and chests see while a game scene
// exists: the shared game scene credits their coins with its multiplier, the
// audio engine plays their sounds and the special shells burst.
#pragma once

#include "framework/PlaySessionServices.h"

class GameScenePlaySession : public PlaySessionServices {
public:
    // The shared game controller shows the shared game scene.
    bool showsGameScene() override;
    int stageCoinMultiplier() override;
    void addCatchCoins(int coins) override;
    void playSoundEffect(const std::string& file) override;
    void playShellBurst(int shellKind, const engine2d::CCPoint& point, int level) override;
};
