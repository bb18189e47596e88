/*
 * Gives the platform's language number, with any value past Japanese mapped to 0.
 */
#include "game/settings/MusicServices.h"

#include "engine2d/platform/CCApplication.h"

int MusicServices::cachedLanguage()
{
    int language = engine2d::CCApplication::getCurrentLanguage();
    return language <= engine2d::kLanguageJapanese ? language : 0;
}
