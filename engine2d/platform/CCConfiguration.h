// The device and GL configuration, read once: GL limits and extensions for
// the texture code, the operating-system version for the image decoder.
#pragma once

#include <cstdint>

namespace engine2d {

class CCConfiguration {
public:
    // Created and read on first use; a GL context must be current then.
    static CCConfiguration* sharedConfiguration();
    static void purgeConfiguration();

    bool init();

    int getMaxTextureSize() const { return m_maxTextureSize; }
    bool isSupportsPVRTC() const { return m_supportsPVRTC; }
    bool isSupportsNPOT() const { return m_supportsNPOT; }
    bool isSupportsBGRA8888() const { return m_supportsBGRA8888; }
    bool isSupportsDiscardFramebuffer() const { return m_supportsDiscardFramebuffer; }
    int getMaxSamplesAllowed() const { return m_maxSamplesAllowed; }
    int getMaxTextureUnits() const { return m_maxTextureUnits; }
    // major << 24 | minor << 16 | patch << 8
    uint32_t getOSVersion() const { return m_OSVersion; }

    // Packs a dotted version text such as "6.1.0-amd64"; each component is
    // read from its leading digits and a fifth one on adds nothing.
    static uint32_t packOSVersion(const char* versionText);
    // A plain substring search; a null list contains nothing.
    static bool extensionListContains(const char* extensions, const char* name);

private:
    int m_maxTextureSize = 0;
    bool m_supportsPVRTC = false;
    bool m_supportsNPOT = false;
    bool m_supportsBGRA8888 = false;
    bool m_supportsDiscardFramebuffer = false;
    int m_maxSamplesAllowed = 0;
    int m_maxTextureUnits = 0;
    const char* m_glExtensions = nullptr; // owned by GL
    uint32_t m_OSVersion = 0;
};

} // namespace engine2d
