// The framework's hooks that the game scene provides while it plays: the
// audio engine plays the sounds of the nets, prizes and chests, and the
// special shells burst where their bullets end, and prizes pop up in the
// running scene.
#pragma once

#include "framework/PlaySessionServices.h"

class GameScenePlaySession : public PlaySessionServices {
public:
    void playSoundEffect(const std::string& file) override;
    void playShellBurst(int shellKind, const engine2d::CCPoint& point, int level) override;
    void showPrizeNumber(int coins, const engine2d::CCPoint& point) override;
};
