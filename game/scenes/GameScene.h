// The single-player game scene: every frame, unless it is leaving or
// paused, it ticks its running session controllers.
#pragma once

#include "game/scenes/GameSceneBase.h"

class GameScene : public GameSceneBase {
public:
    void update(float dt) override;
};
