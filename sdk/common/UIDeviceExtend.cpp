/*
 * Answers device questions from the platform. uname gives the machine and system names, /proc
 * gives kernel values and processor text, and sysconf gives counts and memory. statvfs gives disk
 * space, and engine2d gives the version, the install id and the hardware address. platformTypeOf
 * maps the machine string through the ordered kTests table to a type, with a simulator fallback
 * chosen by screen width. platformString and platformCode then index kNames by that type. The
 * parsing helpers are static and work on text passed in, so any text can be fed to them.
 */
#include "sdk/common/UIDeviceExtend.h"

#include "sdk/common/TMUuidManager.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/SystemInfo.h"

#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string_view>

namespace {

// One row of kNames: the display string and the code for the type equal to the row's index.
struct PlatformName {
    const char* string;
    const char* code;
};

// By type, 0 to 21.
constexpr PlatformName kNames[] = {
    { "Unknown iOS device", "Unknown iOS device" },
    { "iPhone Simulator", "iPhone Simulator" },
    { "iPhone Simulator", "Unknown iOS device" },
    { "iPad Simulator", "Unknown iOS device" },
    { "iPhone 1G", "M68" },
    { "iPhone 3G", "N82" },
    { "iPhone 3GS", "N88" },
    { "iPhone 4", "N89" },
    { "iPhone 4S", "Unknown iPhone" },
    { "iPod touch 1G", "N45" },
    { "iPod touch 2G", "N72" },
    { "iPod touch 3G", "N18" },
    { "iPod touch 4G", "N80" },
    { "iPad 1G", "K48" },
    { "iPad 2G", "Unknown iPad" },
    { "iPad 3G", "Unknown iOS device" },
    { "AppleTV2", "Unknown iOS device" },
    { "Unknown AppleTV", "Unknown AppleTV" },
    { "Unknown iPhone", "Unknown iPhone" },
    { "Unknown iPod", "Unknown iPod" },
    { "Unknown iPad", "Unknown iPad" },
    { "iFPGA", "Unknown iOS device" },
};

// Order in kTests matters: exact and narrower entries such as "iPhone1,1" or "iPhone2" come before
// the catch-all prefix "iPhone".
struct PlatformTest {
    bool prefix; // else the whole string
    const char* text;
    int type;
};

// Tried in order; the first that matches decides.
constexpr PlatformTest kTests[] = {
    { false, "iFPGA", UIDeviceExtend::kIFPGA },
    { false, "iPhone1,1", UIDeviceExtend::kIPhone1G },
    { false, "iPhone1,2", UIDeviceExtend::kIPhone3G },
    { true, "iPhone2", UIDeviceExtend::kIPhone3GS },
    { true, "iPhone3", UIDeviceExtend::kIPhone4 },
    { true, "iPhone4", UIDeviceExtend::kIPhone4S },
    { false, "iPod1,1", UIDeviceExtend::kIPod1G },
    { false, "iPod2,1", UIDeviceExtend::kIPod2G },
    { false, "iPod3,1", UIDeviceExtend::kIPod3G },
    { false, "iPod4,1", UIDeviceExtend::kIPod4G },
    { false, "iPad1,1", UIDeviceExtend::kIPad1G },
    { false, "iPad2,1", UIDeviceExtend::kIPad2G },
    { false, "iPad3,1", UIDeviceExtend::kIPad3G },
    { true, "AppleTV2", UIDeviceExtend::kAppleTV2 },
    { true, "iPhone", UIDeviceExtend::kUnknownIPhone },
    { true, "iPod", UIDeviceExtend::kUnknownIPod },
    { true, "iPad", UIDeviceExtend::kUnknownIPad },
};

// A screen 768 points wide or wider counts as the tablet simulator.
constexpr float kTabletWidthPoints = 768;

float screenWidthPoints()
{
    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    // Without a GL view the width is 0, and the profile decides: a tablet gives 1024 and so the
    // iPad simulator, anything else gives 480.
    float width = director->getOpenGLView() ? director->getWinSize().width : 0;
    if (width > 0) {
        return width;
    }
    return engine2d::deviceProfile().tablet ? 1024 : 480;
}

constexpr std::size_t kMaxProcText = 1 << 20;

// A small text file of the kernel's; empty when it cannot be read.
std::string readProcText(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        return {};
    }
    // The text is read once into a 1 MiB buffer and cut to what arrived, so anything longer is cut
    // off.
    std::string text(kMaxProcText, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text;
}

std::string trimmed(std::string_view text)
{
    // This set lacks \v and \f, unlike tmTrimString.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// The value of the first "key : value" line of the processor information.
std::string cpuinfoField(const std::string& cpuinfo, std::string_view key)
{
    std::istringstream lines(cpuinfo);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(':');
        // The key is trimmed before comparing, so "cpu MHz\t: 1200.000" matches "cpu MHz". The
        // line splits at its first colon, so colons in the value stay.
        if (colon != std::string::npos && trimmed(std::string_view(line).substr(0, colon)) == key) {
            return trimmed(std::string_view(line).substr(colon + 1));
        }
    }
    return {};
}

std::uint32_t clamped(long double value)
{
    // The negated test also sends NaN to 0, not only negatives and zero.
    if (!(value > 0)) {
        return 0;
    }
    // Values saturate at 4294967295, so 8 GiB of memory reads as that maximum.
    return value >= std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                              : static_cast<std::uint32_t>(value);
}

std::uint32_t pagesOf(int pagesName)
{
    // sysconf gives -1 for an unknown name, which makes the result 0.
    const long pages = sysconf(pagesName);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // The product is taken in long double, so it cannot overflow before clamping.
    return pages > 0 && pageSize > 0 ? clamped(static_cast<long double>(pages) * pageSize) : 0;
}

} // namespace

UIDeviceExtend& UIDeviceExtend::currentDevice()
{
    static UIDeviceExtend device;
    return device;
}

std::string UIDeviceExtend::systemVersion() const
{
    return engine2d::SystemInfo::version();
}

std::string UIDeviceExtend::model() const
{
    return engine2d::deviceProfile().tablet ? "iPad" : "iPhone";
}

std::string UIDeviceExtend::systemName() const
{
    struct utsname system;
    return uname(&system) == 0 ? std::string(system.sysname) : std::string();
}

std::string UIDeviceExtend::uniqueIdentifier() const
{
    return engine2d::InstallId::get();
}

std::string UIDeviceExtend::name() const
{
    char host[256] = {};
    // The buffer starts zeroed and one byte is held back, so a truncated name still ends in a
    // terminator.
    if (gethostname(host, sizeof host - 1) != 0) {
        return {};
    }
    return host;
}

// The first call makes the TMUuidManager, which may write the user defaults.
std::string UIDeviceExtend::TMIdentifier() const { return TMUuidManager::sharedManager().currentUuid(); }

std::string UIDeviceExtend::getSysInfoByName(const char* name) const
{
    // A null name becomes empty, and an empty name fails the check below.
    const std::string_view key = name ? name : "";
    if (key == "hw.machine") {
        return platform();
    }
    if (key == "hw.model") {
        return hwmodel();
    }
    // Only plain dotted names: a name can reach nothing outside /proc/sys.
    const bool plain = !key.empty() && key.front() != '.' && key.back() != '.' && key.find("..") == std::string_view::npos
        && std::all_of(key.begin(), key.end(), [](char c) {
               // No slash is allowed, so a name cannot add path parts of its own; "../x" fails on
               // its leading dot and "a..b" on the double dot.
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                   || c == '_' || c == '-';
           });
    if (!plain) {
        return {};
    }
    std::string path = "/proc/sys/" + std::string(key);
    // Starting 10 characters in skips "/proc/sys/", so only the name's dots turn into slashes:
    // "kernel.osrelease" becomes "/proc/sys/kernel/osrelease".
    std::replace(path.begin() + 10, path.end(), '.', '/');
    return trimmed(readProcText(path));
}

std::string UIDeviceExtend::hwmodel() const { return hwmodelOf(readProcText("/proc/cpuinfo")); }

std::string UIDeviceExtend::hwmodelOf(const std::string& cpuinfo)
{
    const std::string board = cpuinfoField(cpuinfo, "Model");
    // The "Model" field is preferred, and "model name" is the fallback.
    return board.empty() ? cpuinfoField(cpuinfo, "model name") : board;
}

std::uint32_t UIDeviceExtend::cpuFrequencyOf(const std::string& cpuinfo)
{
    const std::string megahertz = cpuinfoField(cpuinfo, "cpu MHz");
    if (megahertz.empty()) {
        return 0;
    }
    char* end = nullptr;
    const double value = std::strtod(megahertz.c_str(), &end);
    // The whole value must parse, so "1200.000" passes but "1200 x" gives 0.
    if (end == megahertz.c_str() || *end != '\0') {
        return 0;
    }
    // 1200.000 MHz gives 1 200 000 000 Hz; anything above about 4295 MHz saturates.
    return clamped(static_cast<long double>(value) * 1e6L);
}

std::uint32_t UIDeviceExtend::getSysInfo(unsigned parameter) const
{
    switch (parameter) {
    case kProcessorCount:
        // A failed sysconf returns -1, which clamped turns into 0.
        return clamped(sysconf(_SC_NPROCESSORS_CONF));
    case kPhysicalMemory:
        return pagesOf(_SC_PHYS_PAGES);
    case kUserMemory:
        // Available physical pages, so this is the memory free right now.
        return pagesOf(_SC_AVPHYS_PAGES);
    case kPageSize:
        return clamped(sysconf(_SC_PAGESIZE));
    case kCpuFrequency:
        return cpuFrequencyOf(readProcText("/proc/cpuinfo"));
    default:
        // An unknown parameter gives 0.
        return 0;
    }
}

std::optional<UIDeviceExtend::DiskSpace> UIDeviceExtend::diskSpaceAt(const std::string& path)
{
    struct statvfs facts;
    if (statvfs(path.c_str(), &facts) != 0) {
        return std::nullopt;
    }
    // f_bavail counts the blocks free to unprivileged processes. Both products are taken in 64
    // bits.
    return DiskSpace { static_cast<std::uint64_t>(facts.f_blocks) * facts.f_frsize,
        static_cast<std::uint64_t>(facts.f_bavail) * facts.f_frsize };
}

std::optional<std::uint64_t> UIDeviceExtend::totalDiskSpace() const
{
    const std::optional<DiskSpace> space = diskSpaceAt(engine2d::AppFolders::documents());
    // A failed statvfs gives nullopt rather than 0.
    return space ? std::optional<std::uint64_t>(space->total) : std::nullopt;
}

std::optional<std::uint64_t> UIDeviceExtend::freeDiskSpace() const
{
    const std::optional<DiskSpace> space = diskSpaceAt(engine2d::AppFolders::documents());
    return space ? std::optional<std::uint64_t>(space->free) : std::nullopt;
}

std::string UIDeviceExtend::platform() const
{
    struct utsname system;
    return uname(&system) == 0 ? std::string(system.machine) : std::string();
}

int UIDeviceExtend::platformTypeOf(const std::string& platform, float screenWidthPoints)
{
    std::string_view text(platform);
    for (const PlatformTest& test : kTests) {
        // The first match wins: "iPhone3,1" stops at the "iPhone3" prefix and gives kIPhone4.
        if (test.prefix ? text.starts_with(test.text) : text == test.text) {
            return test.type;
        }
    }
    // Names ending in "86", such as i386 or i686, and x86_64 count as a simulator. A width under
    // 768 points gives the iPhone type.
    if (text.ends_with("86") || text == "x86_64") {
        return screenWidthPoints < kTabletWidthPoints ? kIPhoneSimulatorIPhone : kIPhoneSimulatorIPad;
    }
    return kUnknown;
}

int UIDeviceExtend::platformType() const
{
    return platformTypeOf(platform(), screenWidthPoints());
}

std::string UIDeviceExtend::platformString(int type)
{
    // kIFPGA is the last row of kNames, so any type outside 0 to kIFPGA falls back to the kUnknown
    // row.
    return type >= 0 && type <= kIFPGA ? kNames[type].string : kNames[kUnknown].string;
}

std::string UIDeviceExtend::platformCode(int type)
{
    return type >= 0 && type <= kIFPGA ? kNames[type].code : kNames[kUnknown].code;
}

std::optional<std::string> UIDeviceExtend::macaddress() const
{
    std::string address = engine2d::SystemInfo::hardwareAddress();
    if (address.empty()) {
        return std::nullopt;
    }
    std::string digits;
    for (char c : address) {
        // Colons are dropped: "aa:bb:cc:dd:ee:ff" becomes "aabbccddeeff".
        if (c != ':') {
            digits += c;
        }
    }
    return digits;
}

std::string UIDeviceExtend::getMacAddress() const
{
    // With no address this gives kNoAddressText, which getCKID treats as missing.
    return macaddress().value_or(kNoAddressText);
}
