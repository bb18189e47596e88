/*
 * Keeps the single application in a file-level pointer that the constructor sets and the
 * destructor clears. It runs the launch sequence and answers language and URL questions through
 * the locale and URL-opener layers.
 */
#include "engine2d/platform/CCApplication.h"

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCDirectorCaller.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/platform/UrlOpener.h"

namespace engine2d {

namespace {

    CCApplication* g_sharedApplication = nullptr;

    // Pairs a language identifier with its ccLanguageType number.
    struct LanguageEntry {
        const char* identifier;
        int number;
    };

    // Compared in this order; the numbers are not alphabetical.
    constexpr LanguageEntry kLanguages[] = {
        { "zh-Hans", kLanguageChineseSimplified },
        { "zh-Hant", kLanguageChineseTraditional },
        { "en", kLanguageEnglish },
        { "fr", kLanguageFrench },
        { "it", kLanguageItalian },
        { "de", kLanguageGerman },
        { "es", kLanguageSpanish },
        { "ru", kLanguageRussian },
        { "ja", kLanguageJapanese },
    };

} // namespace

CCApplication::CCApplication()
{
    CCAssert(!g_sharedApplication, "there is already an application");
    g_sharedApplication = this;
}

CCApplication::~CCApplication()
{
    CCAssert(this == g_sharedApplication, "this is not the registered application");
    g_sharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication()
{
    CCAssert(g_sharedApplication, "no application is registered");
    return g_sharedApplication;
}

int CCApplication::run()
{
    registerEngineClasses();
    // The second phase runs only when the first succeeds, and the main loop starts only when both
    // succeed. Failure still returns 0.
    if (initInstance() && applicationDidFinishLaunching()) {
        CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    }
    return 0;
}

void CCApplication::setAnimationInterval(double seconds)
{
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(seconds);
}

int CCApplication::getCurrentLanguage()
{
    // Whole-string comparison: "zh-Hans-CN" or "en-US" matches no entry and falls through to
    // English.
    const std::string language = getCurrentLanguageCode();
    for (const LanguageEntry& entry : kLanguages) {
        if (language == entry.identifier) {
            return entry.number;
        }
    }
    return kLanguageEnglish;
}

// Takes the first of the locale's preferred languages exactly as given.
std::string CCApplication::getCurrentLanguageCode() { return Locale::preferredLanguages().front(); }

bool CCApplication::openURL(const char* url) { return UrlOpener::open(url); }

} // namespace engine2d
