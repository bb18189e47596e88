#include "game/settings/GamePreference.h"

namespace {

GamePreference* g_shared = nullptr;

} // namespace

GamePreference* GamePreference::sharedGamePreference()
{
    if (!g_shared) {
        g_shared = new GamePreference();
        g_shared->init();
    }
    return g_shared;
}

void GamePreference::purgeSharedGamePreference()
{
    if (g_shared) {
        g_shared->release();
    }
    g_shared = nullptr;
}
