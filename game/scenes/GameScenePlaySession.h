// The framework's hooks that the game scene provides while it plays: the
// audio engine plays the sounds of the nets, prizes and chests, the special
// shells burst where their bullets end, prizes pop up in the running scene,
// and the chests reach the chest round that the scene's UI manager keeps.
#pragma once

#include "framework/PlaySessionServices.h"

class GameScenePlaySession : public PlaySessionServices {
public:
    unsigned int playSoundEffect(const std::string& file) override;
    void playShellBurst(int shellKind, const engine2d::CCPoint& point, int level) override;
    engine2d::CCNode* chestGameLayer() override;
    void spawnBigChests() override;
    void addGoButton() override;
    void startChestShuffle() override;
    void showPrizeNumber(int coins, const engine2d::CCPoint& point) override;
};
