/*
 * Turns platform facts into the strings that requests send: a network code, the bundle version, a
 * device kind and the screen size. Each function reads its source again on every call.
 */
#include "sdk/common/TMDeviceParameters.h"

#include "sdk/common/UIDeviceExtend.h"

#include "engine2d/CCDirector.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/DeviceProfile.h"

#include <cstdio>

std::string tmNetworkText(engine2d::NetworkStatus::Kind kind)
{
    switch (kind) {
    case engine2d::NetworkStatus::kWiFi:
        return "1";
    case engine2d::NetworkStatus::kCellular:
        return "2";
    case engine2d::NetworkStatus::kNone:
        break;
    }
    // kNone, and any value the switch does not list, give "0".
    return "0";
}

std::string tmBundleShortVersion()
{
    engine2d::CCDictionary* info = engine2d::CCFileUtils::dictionaryWithContentsOfFile("Info.plist");
    if (!info) {
        return {};
    }
    std::string version = info->valueForKey("CFBundleShortVersionString")->getCString();
    // The value is copied into the std::string before the dictionary is released.
    info->release();
    return version;
}

std::string tmDeviceType()
{
    // The simulator types decide, else the model's name.
    UIDeviceExtend& device = UIDeviceExtend::currentDevice();
    int platformType = device.platformType();
    // platformType gives the simulator types only on an x86 machine, choosing between them by
    // screen width.
    if (platformType == UIDeviceExtend::kIPhoneSimulatorIPad) {
        return "iPad";
    }
    if (platformType == UIDeviceExtend::kIPhoneSimulatorIPhone) {
        return "iPhone";
    }
    std::string model = device.model();
    if (model == "iPod touch") {
        return "iPod";
    }
    return model == "iPhone" || model == "iPad" ? model : std::string();
}

std::string tmScreenResolution()
{
    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    float scale = engine2d::deviceProfile().contentScale;
    engine2d::CCSize size = director->getOpenGLView() ? director->getWinSize() : engine2d::CCSizeZero;
    char text[64];
    // "%.f" rounds to whole pixels: 320 by 480 points at scale 2 gives "640,960".
    std::snprintf(text, sizeof text, "%.f,%.f", static_cast<double>(size.width * scale),
        static_cast<double>(size.height * scale));
    return text;
}
