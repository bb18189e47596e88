#include "sdk/common/UIDeviceExtend.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/SystemInfo.h"

#include <sys/utsname.h>

#include <string_view>

namespace {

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

constexpr float kTabletWidthPoints = 768;

float screenWidthPoints()
{
    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    float width = director->getOpenGLView() ? director->getWinSize().width : 0;
    if (width > 0) {
        return width;
    }
    return engine2d::deviceProfile().tablet ? 1024 : 480;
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

std::string UIDeviceExtend::platform() const
{
    struct utsname system;
    return uname(&system) == 0 ? std::string(system.machine) : std::string();
}

int UIDeviceExtend::platformTypeOf(const std::string& platform, float screenWidthPoints)
{
    std::string_view text(platform);
    for (const PlatformTest& test : kTests) {
        if (test.prefix ? text.starts_with(test.text) : text == test.text) {
            return test.type;
        }
    }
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
        if (c != ':') {
            digits += c;
        }
    }
    return digits;
}

std::string UIDeviceExtend::getMacAddress() const
{
    return macaddress().value_or(kNoAddressText);
}
