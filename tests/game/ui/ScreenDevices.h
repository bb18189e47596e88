// The screens the game is checked on: the phone and the tablet, each at one
// and two pixels a point. A test world shows one of them as the window
// does: a surface of the device's size (menus centre on it), the device's
// art, and its density, so that high-density art keeps its size in points.
#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/support/VisibleRect.h"

namespace velorin_test {

struct ScreenDevice {
    const char* name;
    bool tablet;
    float scale;

    int width() const { return tablet ? 1024 : 480; }
    int height() const { return tablet ? 768 : 320; }
};

// A failing case names its device.
inline void PrintTo(const ScreenDevice& device, std::ostream* out) { *out << device.name; }

inline auto everyScreenDevice()
{
    return ::testing::Values(ScreenDevice { "phone at scale 1", false, 1 },
        ScreenDevice { "phone at scale 2", false, 2 }, ScreenDevice { "tablet at scale 1", true, 1 },
        ScreenDevice { "tablet at scale 2", true, 2 });
}

inline std::string screenDeviceName(const ::testing::TestParamInfo<ScreenDevice>& info)
{
    return std::string(info.param.tablet ? "Tablet" : "Phone")
        + std::to_string(static_cast<int>(info.param.scale));
}

// Once the world's surface has the device's size.
inline void showScreenOf(const ScreenDevice& device, engine2d::CCDirector* director)
{
    engine2d::setDeviceProfile({ device.tablet, device.scale });
    director->setContentScaleFactor(device.scale);
    engine2d::CCEGLView::sharedOpenGLView()->setFrameSize(
        static_cast<float>(device.width()), static_cast<float>(device.height()));
    engine2d::VisibleRect::forget();
}

// With no scene left to draw again at the standard density and size.
inline void showStandardScreen(engine2d::CCDirector* director)
{
    director->setContentScaleFactor(1.0f);
    engine2d::CCEGLView::sharedOpenGLView()->setFrameSize(480, 320);
    engine2d::VisibleRect::forget();
}

} // namespace velorin_test
