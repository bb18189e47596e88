// The one factory of nets and of the particles of nets and bullets. A net is
// taken from the pool of its level's class, placed, opened and handed back
// for the caller to add to its scene; particles are made but not added.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCParticleSystem;
}

class BulletActor;
class FishNetActorBase;

class CreateGameObject : public engine2d::CCObject {
public:
    // The z of a net's particle in the game scene's lower HUD layer.
    static constexpr int kNetParticleZ = 2;

    // Made on first use; lives until the process ends.
    static CreateGameObject* sharedCreateGameObject();

    // A net of the level from its pool, activated for the seat at the
    // position (z 100, net kind 0), shown or drawn transparent, and opened:
    // actively (catching again at every end of its animation) or passively
    // (once, then it leaves). A shell kind opens it with the special-shell
    // animation; the net keeps the given level. Null for a level without a
    // net class.
    FishNetActorBase* createFishNet(
        const engine2d::CCPoint& position, int level, int shellKind, int seat, bool visible, bool active);
    // The particle of a net by its kind, or null.
    engine2d::CCParticleSystem* createNetParticle(FishNetActorBase* net);
    // The trail of a bullet by its shell kind, at the bullet's position, or null.
    engine2d::CCParticleSystem* createBulletParticle(BulletActor* bullet);
};
