#include "game/scenes/GameScenePlaySession.h"

#include "audio/SimpleAudioEngine.h"

void GameScenePlaySession::playSoundEffect(const std::string& file)
{
    engine2d::SimpleAudioEngine::sharedEngine()->playEffect(file.c_str());
}
