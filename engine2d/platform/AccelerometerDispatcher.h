// The platform side of the accelerometer: passes each sample to the one
// receiver, with the axes turned to match the interface orientation. This
// system has no accelerometer of its own; whatever produces samples (a test, a
// harness) feeds them through didAccelerate.
#pragma once

#include "engine2d/platform/CCAccelerometerDelegate.h"

namespace engine2d {

// The interface orientations, numbered as the status bar reports them.
enum InterfaceOrientation {
    kInterfaceOrientationPortrait = 1,
    kInterfaceOrientationPortraitUpsideDown = 2,
    kInterfaceOrientationLandscapeRight = 3,
    kInterfaceOrientationLandscapeLeft = 4,
};

class AccelerometerDispatcher {
public:
    // The one instance, made on first use; it lives for the process.
    static AccelerometerDispatcher* sharedAccelerometerDispather();

    // The receiver is not retained; null stops the deliveries.
    void addDelegate(CCAccelerometerDelegate* delegate) { m_delegate = delegate; }
    CCAccelerometerDelegate* getDelegate() const { return m_delegate; }

    // One raw sample from the device. Ignored while nobody listens.
    void didAccelerate(double x, double y, double z, double timestamp, InterfaceOrientation orientation);

private:
    CCAccelerometerDelegate* m_delegate = nullptr;
    // Reused for every sample.
    CCAcceleration m_acceleration;
};

} // namespace engine2d
