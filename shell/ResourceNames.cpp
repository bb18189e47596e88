/*
 * Maps the engine's language to one of four language numbers and their suffixes, then picks the
 * language or resolution variant of a resource name that the bundle or the sprite-frame cache
 * actually holds, falling back to the plain name.
 */
#include "shell/ResourceNames.h"

#include "engine2d/platform/CCApplication.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/ResourcePath.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"

using namespace engine2d;

namespace {

// Languages other than the two Chinese scripts and Japanese collapse to English, so they get no
// suffix.
int languageNumber(int engineLanguage)
{
    switch (engineLanguage) {
    case kLanguageChineseSimplified:
    case kLanguageChineseTraditional:
    case kLanguageJapanese:
        return engineLanguage;
    default:
        return kLanguageEnglish;
    }
}

std::string suffixOf(int language)
{
    switch (language) {
    case kLanguageChineseSimplified:
        return "_cn";
    case kLanguageChineseTraditional:
        return "_tr";
    case kLanguageJapanese:
        return "_jp";
    default:
        return "";
    }
}

bool isHeld(const std::string& name)
{
    return CCFileUtils::isBundleFileExist(name.c_str())
        || CCSpriteFrameCache::sharedSpriteFrameCache()->containsSpriteFrame(name.c_str());
}

} // namespace

int getCachedLanguage()
{
    static const int language = languageNumber(CCApplication::getCurrentLanguage());
    return language;
}

std::string getLanguageSuffix() { return suffixOf(getCachedLanguage()); }

std::string resolveResourceName(const std::string& name)
{
    const std::string suffix = suffixOf(languageNumber(CCApplication::getCurrentLanguage()));
    const std::string extension = ResourcePath::extensionOf(name);
    // A name without a dot or with an empty extension is tried unchanged first, with the suffix
    // only in the second try.
    const bool dotted = name.find('.') != std::string::npos && !extension.empty();
    const std::string stem = dotted ? ResourcePath::withoutExtension(name) : name;
    const std::string dotExtension = dotted ? "." + extension : "";
    // Example: "bg.png" in simplified Chinese tries "bg_cn.png", then on a high-resolution screen
    // "bg_cn" plus the device suffix plus ".png", and else returns "bg.png".
    const std::string first = dotted ? stem + suffix + dotExtension : name;
    if (isHeld(first)) {
        return first;
    }
    if (isRetina()) {
        const std::string second = stem + suffix + CCFileUitlAddtion::deviceSuffix() + dotExtension;
        if (isHeld(second)) {
            return second;
        }
    }
    return name;
}

std::string plainResourceName(const std::string& name) { return name; }

bool deviceIsPad() { return isPad(); }
