/*
 * Gathers what the system and its GL offer: the packed system version, the extension string,
 * texture size and unit limits, the multisample limit and a few format flags. sharedConfiguration
 * creates and initialises the instance on its first call, so the GL queries run then and need a
 * current GL context. purgeConfiguration releases the instance, and the next call queries again.
 */
#include "engine2d/platform/CCConfiguration.h"

#include "engine2d/platform/SystemInfo.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstdlib>
#include <cstring>
#include <string>

#ifndef GL_MAX_SAMPLES_APPLE
#define GL_MAX_SAMPLES_APPLE 0x8D57
#endif

namespace engine2d {

namespace {

    CCConfiguration* g_sharedConfiguration = nullptr;

} // namespace

CCConfiguration* CCConfiguration::sharedConfiguration()
{
    if (!g_sharedConfiguration) {
        g_sharedConfiguration = new CCConfiguration();
        g_sharedConfiguration->init();
    }
    return g_sharedConfiguration;
}

void CCConfiguration::purgeConfiguration()
{
    if (g_sharedConfiguration) {
        g_sharedConfiguration->release();
    }
    g_sharedConfiguration = nullptr;
}

uint32_t CCConfiguration::packOSVersion(const char* versionText)
{
    if (!versionText) {
        return 0;
    }
    uint32_t version = 0;
    const char* component = versionText;
    for (int i = 0; i < 4; ++i) {
        const uint32_t value = static_cast<uint32_t>(std::strtoul(component, nullptr, 10));
        // Places up to four dot-separated components one byte each, most significant first. For
        // example, "10.4.1" packs to 0x0A040100. A component above 255 spills into the byte above
        // it.
        version += value << (24 - 8 * i);
        component = std::strchr(component, '.');
        // A string with fewer than four dots stops here, leaving the lower bytes zero.
        if (!component) {
            break;
        }
        ++component;
    }
    return version;
}

bool CCConfiguration::extensionListContains(const char* extensions, const char* name)
{
    // A plain substring search of the extension list. A null list or null name gives false.
    return extensions && name && std::strstr(extensions, name) != nullptr;
}

bool CCConfiguration::init()
{
    const std::string systemVersion = SystemInfo::version();
    // An empty version string packs to 0.
    m_OSVersion = systemVersion.empty() ? 0 : packOSVersion(systemVersion.c_str());

    // Keeps GL's own pointer to the string, not a copy.
    m_glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));

    GLint value = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &value);
    m_maxTextureSize = value;
    value = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &value);
    m_maxTextureUnits = value;
    // Unknown to a GL without multisampled framebuffers: the value stays 0
    // and the error it raises is cleared so that it is not blamed on others.
    value = 0;
    glGetIntegerv(GL_MAX_SAMPLES_APPLE, &value);
    m_maxSamplesAllowed = value;
    glGetError();

    m_supportsPVRTC = extensionListContains(m_glExtensions, "GL_IMG_texture_compression_pvrtc");
    // Non-power-of-two textures are assumed to be supported, without checking the extension list.
    m_supportsNPOT = true;
    m_supportsBGRA8888 = extensionListContains(m_glExtensions, "GL_IMG_texture_format_BGRA888");
    m_supportsDiscardFramebuffer = extensionListContains(m_glExtensions, "GL_EXT_discard_framebuffer");
    return true;
}

} // namespace engine2d
