/*
 * Passes the director's choice of accelerometer receiver to the shared dispatcher, which holds the
 * only one.
 */
#include "engine2d/platform/CCAccelerometer.h"

#include "engine2d/platform/AccelerometerDispatcher.h"

namespace engine2d {

void CCAccelerometer::setDelegate(CCAccelerometerDelegate* delegate)
{
    AccelerometerDispatcher::sharedAccelerometerDispather()->addDelegate(delegate);
}

} // namespace engine2d
