// The application object and the device questions it answers.
//
// The game's application class derives from CCApplication; constructing it
// registers it as the one application. run() registers the engine's layout
// classes, calls its two launch phases and, when both succeed, starts the
// frame driver's display link. The language, language code and URL questions
// are answered from the platform layer.
#pragma once

#include <string>

namespace engine2d {

// Language numbers of getCurrentLanguage.
enum ccLanguageType {
    kLanguageEnglish = 0,
    kLanguageChineseSimplified = 1,
    kLanguageChineseTraditional = 2,
    kLanguageJapanese = 3,
    kLanguageFrench = 4,
    kLanguageItalian = 5,
    kLanguageGerman = 6,
    kLanguageSpanish = 7,
    kLanguageRussian = 8,
};

class CCApplication {
public:
    CCApplication();
    virtual ~CCApplication();
    CCApplication(const CCApplication&) = delete;
    CCApplication& operator=(const CCApplication&) = delete;

    // First launch phase.
    virtual bool initInstance() = 0;
    // Second launch phase: installs the GL view, sets the animation interval
    // and shows the first scene.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // The registered application, or null (reported) when there is none.
    static CCApplication* sharedApplication();

    // Registers the engine's layout classes, runs both launch phases and, when
    // both succeed, starts the main loop. Always returns 0.
    int run();

    // Asks the display link to fire every trunc(seconds x 60) refreshes.
    static void setAnimationInterval(double seconds);

    // The first preferred language as a ccLanguageType number: only an exact
    // match of the whole identifier counts, anything else is English (0).
    static int getCurrentLanguage();
    // The first preferred language identifier as it stands ("en", "zh-Hans").
    static std::string getCurrentLanguageCode();

    // Opens an http, https or mailto URL with the desktop's opener.
    static bool openURL(const char* url);
};

} // namespace engine2d
