/*
 * Fills CDeviceInfo's public fields from the engine's platform layer. The network type is kept
 * behind a mutex because one thread sets it while others read it.
 */
#include "analytics/CDeviceInfo.h"

#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Locale.h"
#include "engine2d/platform/SystemInfo.h"

#include <cstdio>

namespace {

std::string screenSizeText()
{
    float width = 0;
    float height = 0;
    engine2d::CCEGLView* view = engine2d::CCEGLView::sharedOpenGLView();
    // Without a GL view, or before it is ready, both sizes stay 0 and the text is "{0, 0}". %g
    // drops trailing zeros, so 320.0 by 480.0 gives "{320, 480}".
    if (view && view->isOpenGLReady()) {
        engine2d::CCSize size = view->getFrameSize();
        width = size.width;
        height = size.height;
    }
    char text[64];
    std::snprintf(text, sizeof text, "{%g, %g}", width, height);
    return text;
}

} // namespace

void CDeviceInfo::Gather()
{
    udid = engine2d::InstallId::get();
    mac = engine2d::SystemInfo::hardwareAddress();
    deviceType = engine2d::SystemInfo::model();
    osVersion = engine2d::SystemInfo::version();
    std::vector<std::string> languages = engine2d::Locale::preferredLanguages();
    // Only the first preferred language is kept; an empty list leaves the language empty.
    language = languages.empty() ? std::string() : languages.front();
    area = engine2d::Locale::countryCode();
    deviceState = "NO";
    screenSize = screenSizeText();
    std::lock_guard<std::mutex> hold(m_networkTypeLock);
    // A type already set through SetNetworkType before Gather is kept; only an empty one becomes
    // "NONE".
    if (m_networkType.empty()) {
        m_networkType = "NONE";
    }
}

std::string CDeviceInfo::GetNetworkType() const
{
    std::lock_guard<std::mutex> hold(m_networkTypeLock);
    return m_networkType;
}

void CDeviceInfo::SetNetworkType(const std::string& type)
{
    std::lock_guard<std::mutex> hold(m_networkTypeLock);
    m_networkType = type;
}
