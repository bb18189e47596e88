/*
 * Keeps one process-wide dispatcher that hands each acceleration sample to its delegate, with x
 * and y rotated to the interface orientation.
 */
#include "engine2d/platform/AccelerometerDispatcher.h"

namespace engine2d {

AccelerometerDispatcher* AccelerometerDispatcher::sharedAccelerometerDispather()
{
    static AccelerometerDispatcher instance;
    return &instance;
}

void AccelerometerDispatcher::didAccelerate(
    double x, double y, double z, double timestamp, InterfaceOrientation orientation)
{
    // Without a delegate the sample is dropped and the stored acceleration keeps its previous
    // values.
    if (!m_delegate) {
        return;
    }
    m_acceleration.x = x;
    m_acceleration.y = y;
    m_acceleration.z = z;
    m_acceleration.timestamp = timestamp;
    // Landscape right turns (x=0.2, y=0.5) into (-0.5, 0.2). Portrait and other orientations pass
    // unchanged, and z is never changed.
    switch (orientation) {
    case kInterfaceOrientationPortraitUpsideDown:
        m_acceleration.x = -y;
        m_acceleration.y = -x;
        break;
    case kInterfaceOrientationLandscapeRight:
        m_acceleration.x = -y;
        m_acceleration.y = x;
        break;
    case kInterfaceOrientationLandscapeLeft:
        m_acceleration.x = y;
        m_acceleration.y = -x;
        break;
    default:
        break;
    }
    // The delegate gets a pointer to the member, which the next sample overwrites.
    m_delegate->didAccelerate(&m_acceleration);
}

} // namespace engine2d
