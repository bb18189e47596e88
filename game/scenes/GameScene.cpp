#include "game/scenes/GameScene.h"

void GameScene::update(float dt)
{
    if (isLeaving() || isPaused()) {
        return;
    }
    updateSessionControllers(dt);
}
