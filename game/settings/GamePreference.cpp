/*
 * Holds one shared preferences object, created and loaded from the store on first access; purging
 * releases it and clears the pointer so the next access loads afresh.
 */
#include "game/settings/GamePreference.h"

namespace {

GamePreference* g_sharedPreference = nullptr;

} // namespace

GamePreference* GamePreference::sharedGamePreference()
{
    if (!g_sharedPreference) {
        g_sharedPreference = new GamePreference();
        g_sharedPreference->init();
    }
    return g_sharedPreference;
}

void GamePreference::purgeSharedGamePreference()
{
    if (g_sharedPreference) {
        g_sharedPreference->release();
    }
    g_sharedPreference = nullptr;
}
