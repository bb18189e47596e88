#include "game/scenes/GameScenePlaySession.h"

#include "audio/SimpleAudioEngine.h"
#include "framework/QNScene.h"
#include "game/PlaySession.h"
#include "game/ui/StaticGameUIBase.h"
#include "game/weapons/CCannonBuff.h"

void GameScenePlaySession::playSoundEffect(const std::string& file)
{
    engine2d::SimpleAudioEngine::sharedEngine()->playEffect(file.c_str());
}

void GameScenePlaySession::playShellBurst(int shellKind, const engine2d::CCPoint& point, int level)
{
    CCannonBuff::playShellBurst(shellKind, point, level);
}

void GameScenePlaySession::showPrizeNumber(int coins, const engine2d::CCPoint& point)
{
    PlaySession* session = PlaySession::current();
    QNScene* scene = session ? session->sessionScene() : nullptr;
    StaticGameUIBase::popUpAmount(coins, point, scene ? scene->getMainLayer() : nullptr,
        StaticGameUIBase::kPrizeSignZ, StaticGameUIBase::kPrizeNumberZ);
}
