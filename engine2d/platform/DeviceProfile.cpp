/*
 * Holds one process-wide device profile: deviceProfile returns it by reference and
 * setDeviceProfile overwrites it by copy.
 */
#include "engine2d/platform/DeviceProfile.h"

namespace engine2d {

namespace {
    // Starts as a phone at content scale 1 until setDeviceProfile replaces it.
    DeviceProfile g_profile;
}

const DeviceProfile& deviceProfile() { return g_profile; }

void setDeviceProfile(const DeviceProfile& profile) { g_profile = profile; }

} // namespace engine2d
