#include "game/fish/FishServices.h"

namespace {

FishServices g_doNothing;
FishServices* g_installed = nullptr;

} // namespace

FishServices& FishServices::shared() { return g_installed ? *g_installed : g_doNothing; }

void FishServices::install(FishServices* services) { g_installed = services; }
