/*
 * Runs the gem fish. A count of live gem fish is shared by every instance. A glow starts on
 * activation and follows the fish each frame. Any touching net captures it, and it drops a gem
 * when the death animation ends.
 */
#include "game/fish/JadePerchActor.h"

#include "game/fish/DropItem.h"
#include "game/fish/DropItemRegisterLayer.h"

namespace {

int s_jadePerchLiveCount = 0;

} // namespace

int JadePerchActor::getLiveCount() { return s_jadePerchLiveCount; }

void JadePerchActor::resetLiveCount() { s_jadePerchLiveCount = 0; }

void JadePerchActor::activate()
{
    ++s_jadePerchLiveCount;
    m_counted = true;
    BaseFishActorBase::activate();
    startGlowing();
}

void JadePerchActor::update(float dt)
{
    BaseFishActor::update(dt);
    followGlow(kEntryPasses);
}

bool JadePerchActor::tryNetCatch(FishNetActorBase* net)
{
    capture(net);
    return true;
}

void JadePerchActor::onDeathAnimationEnd()
{
    DropItem item(&DropItemRegisterLayer::dropGems, DropItemRegisterLayer::sharedDropItemRegisterLayer(), dropPoint());
    triggerDropItem(&item);
}

void JadePerchActor::deactivate()
{
    // A second deactivation must not count the fish out twice.
    if (m_counted) {
        m_counted = false;
        // Clamped at zero, so a resetLiveCount between activation and deactivation cannot push the
        // count negative.
        s_jadePerchLiveCount = s_jadePerchLiveCount > 0 ? s_jadePerchLiveCount - 1 : 0;
    }
    BaseFishActorBase::deactivate();
    stopGlowing();
}
