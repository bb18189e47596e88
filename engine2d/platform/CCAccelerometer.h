// The engine's handle on the accelerometer, owned by the director: it picks
// the one receiver of the samples.
#pragma once

namespace engine2d {

class CCAccelerometerDelegate;

class CCAccelerometer {
public:
    // A new receiver replaces the previous one; null stops the deliveries.
    void setDelegate(CCAccelerometerDelegate* delegate);
};

} // namespace engine2d
