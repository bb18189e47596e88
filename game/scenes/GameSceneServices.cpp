#include "game/scenes/GameSceneServices.h"

namespace {

GameSceneServices g_doNothing;
GameSceneServices* g_installed = nullptr;

} // namespace

GameSceneServices& GameSceneServices::shared() { return g_installed ? *g_installed : g_doNothing; }

void GameSceneServices::install(GameSceneServices* services) { g_installed = services; }
