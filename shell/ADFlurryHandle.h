// The game's one contact with the usage-analytics library (here its local
// stand-in, the usage events of shell/UsageEvents.h): it starts the library's
// session with the key of the device's edition, logs an uncaught exception to
// it before handing the crash on to the handler installed before, and pays
// the video-clip award for a rewarded video watched to its end.
//
// A rewarded video pays once: the award waits for the library's notice that
// a video is available and is spent by the first finished notice after it,
// so a finished notice repeated for the same video pays nothing; a notice
// that no video is available takes it back. No video
// notices come on Linux; the library's delegate calls them when there is one.
#pragma once

#include <map>
#include <string>

class ADFlurryHandle {
public:
    // Settings holding the usage-analytics key of each edition, and their defaults.
    static constexpr const char* kPadKeySetting = "UsageAnalyticsKeyPad";
    static constexpr const char* kPhoneKeySetting = "UsageAnalyticsKeyPhone";
    static constexpr const char* kPadKey = "QH4NTB8PLMWUE2ZCV6DK";
    static constexpr const char* kPhoneKey = "KM3RDXT7GPYQ9WUNB5LC";

    static ADFlurryHandle* sharedHandle();

    void enableAD() { }
    // Gives the library the application's version and starts its session
    // with the edition's key; puts the crash logging in front of the crash
    // handler in place, once however often it is called.
    void startSession();
    // The key the session starts with on this device.
    static std::string applicationKey();

    // The library's rewarded-video and ad notices.
    void videoDidFinish(const std::string& hook, const std::map<std::string, std::string>& userCookies);
    void videoDidNotFinish(const std::string& hook);
    void adDataAvailable();
    void adDataUnavailable();
    void videoAvailable();
    void videoUnavailable();

    bool appCircleEnabled() const { return m_appCircleEnabled; }
    void setAppCircleEnabled(bool enabled) { m_appCircleEnabled = enabled; }
    bool flurryClicpsEnabled() const { return m_flurryClicpsEnabled; }
    void setFlurryClicpsEnabled(bool enabled) { m_flurryClicpsEnabled = enabled; }

private:
    ADFlurryHandle() = default;

    bool m_appCircleEnabled = false;
    bool m_flurryClicpsEnabled = false;
    // A video has been offered and its award not yet paid.
    bool m_videoAwardDue = false;
};
