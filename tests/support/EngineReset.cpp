/*
 * Puts the shared device profile and the director's scale back to defaults; unbindDirector does
 * nothing when no view is bound.
 */
#include "tests/support/EngineReset.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/DeviceProfile.h"

namespace velorin_test {

void useStandardDevice()
{
    engine2d::setDeviceProfile(engine2d::DeviceProfile());
    engine2d::CCDirector::sharedDirector()->setContentScaleFactor(1.0f);
}

void unbindDirector()
{
    engine2d::CCDirector* director = engine2d::CCDirector::sharedDirector();
    if (!director->getOpenGLView()) {
        return;
    }
    director->end();
    director->mainLoop();
}

} // namespace velorin_test
