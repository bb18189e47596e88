// The bursts of the special shells and the extra nets they open. A bullet
// carrying a shell opens, where it bursts, an invisible net of its shell's
// kind with the shell's animation; an enhanced shell also starts a volley of
// four to six plain nets at random places, one every 0.2 s. A poisoned fish
// carries an invisible poison net that catches again after every loop.
//
// An instance is a running volley: it lives from the enhanced burst until
// its last net, or until the game scene it started in goes.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {
class CCNode;
}

class FishNetActorBase;

class CCannonBuff : public engine2d::CCObject {
public:
    // The seconds between the nets of a volley.
    static constexpr float kVolleyInterval = 0.2f;

    // The burst of a bullet's shell kind (1 confusion, 2 enhanced); any
    // other kind is refused with one line. The burst net, or null.
    static FishNetActorBase* playShellBurst(int shellKind, const engine2d::CCPoint& point, int level);
    // Outside the one-player game scene, or while the player is not
    // playing, these do nothing and return null.
    static FishNetActorBase* playConfusionShellBurst(const engine2d::CCPoint& point, int level);
    static FishNetActorBase* playEnhancedShellBurst(const engine2d::CCPoint& point, int level);
    // The poison net of a poisoned fish, catching at the level, in the
    // game scene; null outside one.
    static FishNetActorBase* spawnPoisonNet(const engine2d::CCPoint& point, int level);

    ~CCannonBuff() override;

private:
    // A volley of count nets tied to a node in the game scene's effect layer.
    CCannonBuff(int netCount, engine2d::CCNode* sceneMarker);
    static void startVolley();
    void openNextNet(float dt);
    void finish();

    int m_netCount = 0;
    int m_openedCount = 0;
    engine2d::CCNode* m_sceneMarker = nullptr; // retained
};
