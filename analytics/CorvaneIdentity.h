// The host application's identity and the device facts that the statistics
// server is told with each request. The core object keeps them; the library's
// threads take a copy whenever they build a request, so the network type,
// which the main thread changes while they run, is never read half-written.
#pragma once

#include <string>

struct CorvaneIdentity {
    std::string udid;
    std::string mac;
    std::string appId;
    std::string appVersion;
    std::string sdkVersion;
    std::string area;
    std::string language;
    std::string networkType; // "WIFI", "3G" or "NONE"
    std::string deviceToken;
    std::string osVersion;
    std::string deviceType;
    std::string jailbreak; // the device-state flag, "YES" or "NO"
};

// Implemented by the core object; safe to call from any thread.
class CorvaneIdentitySource {
public:
    virtual CorvaneIdentity Identity() const = 0;

protected:
    ~CorvaneIdentitySource() = default;
};
