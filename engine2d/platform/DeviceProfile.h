// The device the game believes it runs on: a phone or a tablet, and the
// screen's content scale (1 standard density, 2 high density).
//
// The resource resolver picks art by these two answers. The window layer sets
// them from the command line at start-up; tests set them directly.
#pragma once

namespace engine2d {

struct DeviceProfile {
    bool tablet = false;
    float contentScale = 1.0f;
};

const DeviceProfile& deviceProfile();
void setDeviceProfile(const DeviceProfile& profile);

} // namespace engine2d
