/*
 * Puts the engine back on the default device profile and on a content scale of 1.
 */
#include "tests/support/StandardDevice.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/DeviceProfile.h"

namespace velorin_test {

void useStandardDevice()
{
    engine2d::setDeviceProfile(engine2d::DeviceProfile());
    engine2d::CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
}

} // namespace velorin_test
