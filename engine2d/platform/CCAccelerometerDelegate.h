// One accelerometer sample and the interface of the object that receives them.
#pragma once

namespace engine2d {

// Axes in units of gravity, turned to the interface orientation; the
// timestamp in seconds.
struct CCAcceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class CCAccelerometerDelegate {
public:
    virtual ~CCAccelerometerDelegate() = default;

    virtual void didAccelerate(CCAcceleration* /*acceleration*/) { }
};

} // namespace engine2d
