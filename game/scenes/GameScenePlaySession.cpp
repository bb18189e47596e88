#include "game/scenes/GameScenePlaySession.h"

#include "audio/SimpleAudioEngine.h"
#include "framework/QNGameController.h"
#include "game/scenes/GameSceneBase.h"
#include "game/weapons/CCannonBuff.h"

bool GameScenePlaySession::showsGameScene()
{
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    if (!scene) {
        return false;
    }
    return QNGameController::hasSharedGame() && QNGameController::sharedGame()->getScene() == scene;
}

int GameScenePlaySession::stageCoinMultiplier()
{
    GameSceneBase* scene = GameSceneBase::sharedGameScene();
    return scene ? scene->getStageCoinMultiplier() : 1;
}

void GameScenePlaySession::addCatchCoins(int coins)
{
    if (GameSceneBase* scene = GameSceneBase::sharedGameScene()) {
        scene->addCatchCoins(coins);
    }
}

void GameScenePlaySession::playSoundEffect(const std::string& file)
{
    engine2d::SimpleAudioEngine::sharedEngine()->playEffect(file.c_str());
}

void GameScenePlaySession::playShellBurst(int shellKind, const engine2d::CCPoint& point, int level)
{
    CCannonBuff::playShellBurst(shellKind, point, level);
}
