#include "game/settings/MusicServices.h"

#include "engine2d/platform/CCApplication.h"

namespace {

MusicServices g_defaults;
MusicServices* g_installed = nullptr;

} // namespace

MusicServices& MusicServices::shared() { return g_installed ? *g_installed : g_defaults; }

void MusicServices::install(MusicServices* services) { g_installed = services; }

int MusicServices::cachedLanguage()
{
    int language = engine2d::CCApplication::getCurrentLanguage();
    return language <= engine2d::kLanguageJapanese ? language : 0;
}
