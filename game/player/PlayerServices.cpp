#include "game/player/PlayerServices.h"

namespace {

PlayerServices g_doNothing;
PlayerServices* g_installed = nullptr;

} // namespace

PlayerServices& PlayerServices::shared() { return g_installed ? *g_installed : g_doNothing; }

void PlayerServices::install(PlayerServices* services) { g_installed = services; }
