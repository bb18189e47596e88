#include "game/scenes/GameScenePlaySession.h"

#include "audio/SimpleAudioEngine.h"
#include "game/weapons/CCannonBuff.h"

void GameScenePlaySession::playSoundEffect(const std::string& file)
{
    engine2d::SimpleAudioEngine::sharedEngine()->playEffect(file.c_str());
}

void GameScenePlaySession::playShellBurst(int shellKind, const engine2d::CCPoint& point, int level)
{
    CCannonBuff::playShellBurst(shellKind, point, level);
}
