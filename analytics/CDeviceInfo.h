// Facts about this device that the statistics server is told: the install's
// identifier (never a hardware one), the first real network interface's
// hardware address, the model and system version, the language and
// country, the network type, a device-state flag and the screen size.
#pragma once

#include <mutex>
#include <string>

class CDeviceInfo {
public:
    // Fills every fact; the network type only when it has none yet ("NONE").
    void Gather();

    // The network type ("WIFI", "3G" or "NONE") changes on the main thread
    // while the library's threads read it, so it is only reached through
    // these two.
    std::string GetNetworkType() const;
    void SetNetworkType(const std::string& type);

    std::string udid;
    std::string mac;
    std::string deviceType;
    std::string osVersion;
    std::string language;
    std::string area;
    // "NO": nothing on this system is a modified device.
    std::string deviceState;
    // "{width, height}" of the GL view in pixels, "{0, 0}" without one.
    std::string screenSize;

private:
    mutable std::mutex m_networkTypeLock;
    std::string m_networkType;
};
