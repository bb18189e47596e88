// The ad library's parameters and settings: the description of the device and
// the application every ad request carries (the common query and its random
// part with the check token "at"), the library's run-time settings, and the
// switching configuration that sets the fixed ad's impression duration and
// the ad-network fallback.
//
// Query values are percent-encoded. "net" follows the network: "1" Wi-Fi,
// "2" cellular, "0" while unreachable; regaining the network starts the
// offline queue. The network is looked at once a second on the engine's
// scheduler while the director runs.
#pragma once

#include "sdk/ads/TMCheckToken.h"
#include "sdk/ads/TessimoAdDelegate.h"
#include "sdk/common/TMCoreRequest.h"

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/platform/NetworkStatus.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine2d {
class CCNode;
}

// The engine object comes first: the scheduler calls the network check through it.
class TMBasicData : public engine2d::CCObject, public TMCoreRequestDelegate {
public:
    // The query keys, in the order the common query writes them.
    static const std::vector<std::string>& parameterKeys();

    static constexpr double kDefaultImpressDuration = 15.0;
    // A switching reply's duration is taken up to a day.
    static constexpr double kMaxImpressDuration = 86400.0;
    static constexpr const char* kSdkVersion = "2.0C2012092202";

    // Made on first use.
    static TMBasicData& shareTMBasicData();
    // Forgets the shared instance; the next use gathers the facts again.
    static void purgeShared();

    const std::map<std::string, std::string>& basicDict() const { return m_basicDict; }
    // A parameter's value, empty when it has none.
    std::string parameter(const std::string& key) const;

    TessimoAdDelegate* delegate() const { return m_delegate; }
    void setDelegate(TessimoAdDelegate* delegate) { m_delegate = delegate; }
    std::vector<std::string>& eventNameArray() { return m_eventNameArray; }
    std::map<std::string, std::string>& gSpendSecondsDict() { return m_spendSeconds; }
    const std::string& appId() const { return m_appId; }
    // Stores the id and sets "app".
    void setAppId(const std::string& appId);
    const std::string& admobId() const { return m_admobId; }
    void setAdmobId(const std::string& admobId) { m_admobId = admobId; }
    std::uint32_t eventFreq() const { return m_eventFreq; }
    void setEventFreq(std::uint32_t freq) { m_eventFreq = freq; }
    void addEventFreq() { ++m_eventFreq; }
    double fixedAdRequestInterval() const { return m_fixedAdRequestInterval; }
    void setFixedAdRequestInterval(double seconds) { m_fixedAdRequestInterval = seconds; }
    double animationDelay() const { return m_animationDelay; }
    void setAnimationDelay(double seconds) { m_animationDelay = seconds; }
    bool testMode() const { return m_testMode; }
    void setTestMode(bool test) { m_testMode = test; }
    bool shouldLoadAdmob() const { return m_shouldLoadAdmob; }
    void setShouldLoadAdmob(bool load) { m_shouldLoadAdmob = load; }
    engine2d::CCNode* admobViewController() const { return m_admobViewController; }
    void setAdmobViewController(engine2d::CCNode* view) { m_admobViewController = view; }

    // "v=...&isp=..." with every value percent-encoded; no leading "?".
    std::string getBasicURL() const;
    // "&rnd=<n>&at=<token>" with a fresh random number.
    std::string getRND() const;
    // The same for a given random number (0 to 9999).
    std::string getRND(int rnd) const;
    // The check token for an app id, a device key and a random number.
    static std::string checkToken(const std::string& appId, const std::string& ckid, int rnd);
    // Whole seconds since 1970 as decimal text.
    static std::string getFR();
    static std::string getTO() { return getFR(); }
    static std::string getOO(int value) { return value != 0 ? "1" : "0"; }

    // POSTs an empty body to the switching server for this app and version.
    void requestSwitching();
    // The network changed: sets "net" and, when reachable, starts the
    // offline queue.
    void reachabilityChanged(engine2d::NetworkStatus::Kind kind);
    void orientationChanged(int orientation);

    // The switching reply and failure.
    void didFinishWithData(const std::string& data, TMCoreRequest* request) override;
    void didFailWithError(const std::string& description, int requestType) override;

    // Applies a switching reply's body; bad replies change nothing.
    void applySwitching(const std::string& body);

private:
    TMBasicData();
    ~TMBasicData() override;

    void checkNetwork(float);

    std::map<std::string, std::string> m_basicDict;
    TessimoAdDelegate* m_delegate = nullptr;
    std::vector<std::string> m_eventNameArray;
    std::map<std::string, std::string> m_spendSeconds;
    std::string m_appId;
    std::string m_admobId;
    std::uint32_t m_eventFreq = 0;
    double m_fixedAdRequestInterval = kDefaultImpressDuration;
    double m_animationDelay = 0;
    bool m_testMode = false;
    bool m_shouldLoadAdmob = false;
    engine2d::CCNode* m_admobViewController = nullptr;
    engine2d::NetworkStatus::Kind m_network = engine2d::NetworkStatus::kNone;
};
