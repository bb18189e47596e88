// Values of the device and application parameters that the ad library and
// the account client both send.
#pragma once

#include "engine2d/platform/NetworkStatus.h"

#include <string>

// "1" on Wi-Fi, "2" on a cellular connection, "0" while unreachable.
std::string tmNetworkText(engine2d::NetworkStatus::Kind kind);
// The application's short version from the bundle's information list, or
// empty.
std::string tmBundleShortVersion();
// The device kind of an application for phones and tablets: "iPad",
// "iPhone" or "iPod", or empty when the model is none of them.
std::string tmDeviceType();
// The screen in pixels, "<width>,<height>": the GL view's size in points
// times the device profile's scale ("0,0" before there is a view).
std::string tmScreenResolution();
