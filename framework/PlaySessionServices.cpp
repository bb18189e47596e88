#include "framework/PlaySessionServices.h"

namespace {

PlaySessionServices g_doNothing;
PlaySessionServices* g_installed = nullptr;

} // namespace

PlaySessionServices& PlaySessionServices::shared() { return g_installed ? *g_installed : g_doNothing; }

void PlaySessionServices::install(PlaySessionServices* services) { g_installed = services; }
