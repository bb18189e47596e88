/*
 * Keeps the one installed set of scene services; shared() returns it, or else a default instance
 * whose startTutorial returns false.
 */
#include "game/scenes/GameSceneServices.h"

namespace {

GameSceneServices g_doNothingSceneServices;
GameSceneServices* g_installedSceneServices = nullptr;

} // namespace

GameSceneServices& GameSceneServices::shared()
{
    return g_installedSceneServices ? *g_installedSceneServices : g_doNothingSceneServices;
}

void GameSceneServices::install(GameSceneServices* services) { g_installedSceneServices = services; }
