#include "game/settings/MusicServices.h"

#include "engine2d/platform/CCApplication.h"

namespace {

MusicServices g_defaults;
MusicServices* g_installedMusicServices = nullptr;

} // namespace

MusicServices& MusicServices::shared()
{
    return g_installedMusicServices ? *g_installedMusicServices : g_defaults;
}

void MusicServices::install(MusicServices* services) { g_installedMusicServices = services; }

int MusicServices::cachedLanguage()
{
    int language = engine2d::CCApplication::getCurrentLanguage();
    return language <= engine2d::kLanguageJapanese ? language : 0;
}
