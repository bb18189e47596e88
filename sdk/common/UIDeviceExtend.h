// The device facts the ad library and the account client send. On this
// system the "device" is the machine and its install: the identifier is the
// per-install one (never a hardware identifier), the hardware platform is the
// kernel's machine name, and the address is that of the first network
// interface that is not a loopback one.
#pragma once

#include <cstdint>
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
    // The machine's host name, or empty when it cannot be read.
    std::string name() const;
    // The ad library's device id (TMUuidManager's).
    std::string TMIdentifier() const;

    // A named kernel parameter as text, or empty when there is none. The
    // hardware names "hw.machine" and "hw.model" answer platform() and
    // hwmodel(); any other dotted name is read from /proc/sys ("kernel.ostype").
    std::string getSysInfoByName(const char* name) const;
    // The model the processor information names: a board's "Model" line,
    // else the processor's "model name"; empty when it names neither.
    std::string hwmodel() const;
    static std::string hwmodelOf(const std::string& cpuinfo);

    // The hardware parameters by their numbers, as 32-bit values (a larger
    // value reads as the largest); 0 for one this machine does not tell.
    enum HardwareParameter : unsigned {
        kProcessorCount = 3,
        kPhysicalMemory = 5,
        kUserMemory = 6,
        kPageSize = 7,
        kBusFrequency = 14,
        kCpuFrequency = 15,
    };
    std::uint32_t getSysInfo(unsigned parameter) const;
    // In hertz: the processor information's "cpu MHz" of the first processor.
    // Linux tells no bus frequency, so that one is always 0.
    std::uint32_t cpuFrequency() const { return getSysInfo(kCpuFrequency); }
    std::uint32_t busFrequency() const { return getSysInfo(kBusFrequency); }
    static std::uint32_t cpuFrequencyOf(const std::string& cpuinfo);
    // In bytes: all the memory, and the memory available to programs now.
    std::uint32_t totalMemory() const { return getSysInfo(kPhysicalMemory); }
    std::uint32_t userMemory() const { return getSysInfo(kUserMemory); }

    // In bytes, of the file system that holds the application's documents;
    // none when it cannot be read.
    std::optional<std::uint64_t> totalDiskSpace() const;
    std::optional<std::uint64_t> freeDiskSpace() const;
    struct DiskSpace {
        std::uint64_t total = 0;
        std::uint64_t free = 0;
    };
    static std::optional<DiskSpace> diskSpaceAt(const std::string& path);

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
