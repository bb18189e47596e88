/*
 * Hands out the installed services, or a do-nothing default until install is called; installing
 * null returns to that default.
 */
#include "game/player/PlayerServices.h"

namespace {

PlayerServices g_noPlayerServices;
PlayerServices* g_installedPlayerServices = nullptr;

} // namespace

PlayerServices& PlayerServices::shared()
{
    return g_installedPlayerServices ? *g_installedPlayerServices : g_noPlayerServices;
}

void PlayerServices::install(PlayerServices* services) { g_installedPlayerServices = services; }
