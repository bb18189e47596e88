// The device facts the ad library and the account client send. On this
// system the "device" is the machine and its install: the identifier is the
// per-install one (never a hardware identifier), the hardware platform is the
// kernel's machine name, and the address is that of the first network
// interface that is not a loopback one.
#pragma once

#include <optional>
#include <string>

class UIDeviceExtend {
public:
    // The platform types, in the order the platform string is tested.
    enum PlatformType {
        kUnknown = 0,
        kIPhoneSimulator = 1, // never produced
        kIPhoneSimulatorIPhone = 2,
        kIPhoneSimulatorIPad = 3,
        kIPhone1G = 4,
        kIPhone3G = 5,
        kIPhone3GS = 6,
        kIPhone4 = 7,
        kIPhone4S = 8,
        kIPod1G = 9,
        kIPod2G = 10,
        kIPod3G = 11,
        kIPod4G = 12,
        kIPad1G = 13,
        kIPad2G = 14,
        kIPad3G = 15,
        kAppleTV2 = 16,
        kUnknownAppleTV = 17, // never produced
        kUnknownIPhone = 18,
        kUnknownIPod = 19,
        kUnknownIPad = 20,
        kIFPGA = 21,
    };

    // The failure text getMacAddress answers with when there is no address.
    static constexpr const char* kNoAddressText = "if_nametoindex failure";

    static UIDeviceExtend& currentDevice();

    // The system version, and the model of the device profile in use
    // ("iPhone" or "iPad").
    std::string systemVersion() const;
    std::string model() const;
    // The kernel's name ("Linux").
    std::string systemName() const;
    // The per-install identifier.
    std::string uniqueIdentifier() const;

    // The kernel's machine name ("x86_64").
    std::string platform() const;

    // The platform string's type; the simulator types by the screen's width
    // in points (the director's, else the device profile's).
    int platformType() const;
    static int platformTypeOf(const std::string& platform, float screenWidthPoints);
    static std::string platformString(int type);
    static std::string platformCode(int type);

    // The address as 12 upper-case hex digits without separators, or none.
    std::optional<std::string> macaddress() const;
    // The same, or kNoAddressText when there is none.
    std::string getMacAddress() const;
};
