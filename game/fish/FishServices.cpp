/*
 * shared() answers the installed implementation, or a default whose calls do nothing; installing
 * null returns to that default.
 */
#include "game/fish/FishServices.h"

namespace {

FishServices g_doNothingFishServices;
FishServices* g_installedFishServices = nullptr;

} // namespace

FishServices& FishServices::shared()
{
    return g_installedFishServices ? *g_installedFishServices : g_doNothingFishServices;
}

void FishServices::install(FishServices* services) { g_installedFishServices = services; }
