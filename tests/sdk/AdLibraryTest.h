// The ad library against its loopback servers: the ad server's endpoints, a
// switching server, the network forced to Wi-Fi and a recording delegate, in
// the ad library's world (SdkFixture.h). Time moves only when a test steps
// the engine by fixed frames, and the calendar clock of the reports moves
// with it; after each frame the exchanges in flight are let finish, so a
// reply always lands in the frame of its request, however loaded the
// machine is.
#pragma once

#include "sdk/ads/TessimoAd.h"
#include "sdk/ads/TessimoAdDelegate.h"

#include "tests/sdk/SdkFixture.h"
#include "tests/support/AdEndpoints.h"
#include "tests/support/AdSwitchEndpoints.h"

#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace velorin_test {

// What the application hears from the library.
class RecordingAdDelegate : public TessimoAdDelegate {
public:
    struct Notice {
        engine2d::CCNode* view;
        TMAdParameters parameters;
    };

    void didReceived(engine2d::CCNode* adView, const TMAdParameters& parameters) override
    {
        received.push_back({ adView, parameters });
    }
    void willDismiss(engine2d::CCNode* adView, const TMAdParameters& parameters) override
    {
        dismissed.push_back({ adView, parameters });
    }
    void didFailWithMessage(int code) override { failures.push_back(code); }

    void clear()
    {
        received.clear();
        dismissed.clear();
        failures.clear();
    }

    std::vector<Notice> received;
    std::vector<Notice> dismissed;
    std::vector<int> failures;
};

class AdLibraryTest : public SdkTest {
protected:
    static constexpr const char* kAppId = "velorin-ads-7";
    // The calendar time when a test begins; it follows the engine's clock.
    static constexpr std::time_t kStartTime = 1800000000;
    static constexpr long kFramesPerSecond = 60;

    using Members = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override;
    void TearDown() override;

    // Starts the library as the game's bridge does.
    void start(bool test = false);
    // A new session, as after a trip to the background and back: the
    // offline queue sends.
    void newSession();
    // Runs what starts a session and waits for its switching configuration.
    void beginSession(const std::function<void()>& begin);
    // Moves the engine's clock on by whole frames of 1/60 s.
    void step(double seconds);
    // Lets every exchange in flight deliver its outcome; time stands still.
    void settle();

    // A reply with the given body.
    static Reply json(const std::string& body, int status = 200);
    // A reply that breaks off: the request fails.
    static Reply brokenOff();

    // A report body's members in the order of its text (the report bodies
    // are one flat object of strings).
    static Members members(const std::string& body);
    static std::string valueOf(const Members& report, const std::string& key);
    // The rows of the offline store: url and body.
    std::vector<std::pair<std::string, std::string>> storedRows() const;
    // Log lines holding the text.
    int logLinesWith(const std::string& text) const;

    AdEndpoints endpoints { server };
    AdSwitchEndpoints switching { server };
    ScopedEnv switchingServer { "VELORIN_SETTING_SwitchingServer", switching.baseUrl().c_str() };
    ScopedEnv wifi { "VELORIN_SETTING_NetworkStatus", "wifi" };
    RecordingAdDelegate delegate;
    ReportLog log;

private:
    long m_frames = 0;
};

} // namespace velorin_test
