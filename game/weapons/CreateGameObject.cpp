/*
 * Builds nets and the particles of nets and bullets. createFishNet takes a net from the pool named
 * after its level, sets it up, and opens it; for a shell it briefly lifts the level so the opening
 * uses the special animation. The particle functions choose a particle file by net kind or by
 * shell kind and return the particle without adding it to any layer.
 */
#include "game/weapons/CreateGameObject.h"

#include <string>

#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "framework/pools/ActorPools.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/actors/FishNetActorBase.h"
#include "game/weapons/BulletActor.h"

using namespace engine2d;

namespace {

// A net opened with a special shell shows its level's special animation.
constexpr int kShellNetLevelOffset = 14;
constexpr int kNetZ = 100;

CCParticleSystem* particle(const std::string& file)
{
    return CCParticleSystemQuad::particleWithFile(file.c_str());
}

} // namespace

// A function-local static, built on the first call and shared by every caller.
CreateGameObject* CreateGameObject::sharedCreateGameObject()
{
    static CreateGameObject shared;
    return &shared;
}

FishNetActorBase* CreateGameObject::createFishNet(
    const CCPoint& position, int level, int shellKind, int seat, bool visible, bool active)
{
    // Level 3, for example, takes from the pool "FishNetActor3"; anything that is not a
    // FishNetActorBase comes back as null.
    auto* net = dynamic_cast<FishNetActorBase*>(takeActorFromPool("FishNetActor" + std::to_string(level)));
    if (!net) {
        return nullptr;
    }
    net->activate();
    net->setSeat(seat);
    net->setLevel(level);
    net->setGroup(ActorGroups::kFishNet);
    net->setPosition(position);
    net->setZ(kNetZ);
    net->setNetKind(FishNetActorBase::kOrdinaryNet);
    if (net->getSprite()) {
        net->getSprite()->setVisible(visible);
    }
    if (shellKind != 0) {
        // A level-5 net opened with a shell opens as level 19, so it shows that level's special
        // animation; the line after the opening puts back level 5.
        net->setLevel(level + kShellNetLevelOffset);
    }
    if (active) {
        net->openActive();
    } else {
        net->openPassive();
    }
    net->setLevel(level);
    return net;
}

CCParticleSystem* CreateGameObject::createNetParticle(FishNetActorBase* net)
{
    if (!net) {
        return nullptr;
    }
    switch (net->getNetKind()) {
    case FishNetActorBase::kOrdinaryNet:
        // The file name is built from the level: level 4 gives "lizi_weapon_04.plist", and level
        // 10 gives "lizi_weapon_010.plist".
        return particle("lizi_weapon_0" + std::to_string(net->getLevel()) + ".plist");
    case FishNetActorBase::kConfusionNet:
        return particle("lizi_Tzidan02_01.plist");
    case FishNetActorBase::kEnhancedNet:
        return particle("lizi_Tzidan01_01.plist");
    case FishNetActorBase::kBurstNet:
        return particle(net->getLevel() <= 3 ? "lizi_lihua_01.plist" : "lizi_lihua_02.plist");
    case FishNetActorBase::kPoisonNet: {
        CCParticleSystem* poison = particle("lizi_Tzidan02_01.plist");
        if (poison) {
            // A poison net is shrunk to a tenth of its size.
            poison->setScale(0.1f);
        }
        return poison;
    }
    default:
        return nullptr;
    }
}

CCParticleSystem* CreateGameObject::createBulletParticle(BulletActor* bullet)
{
    if (!bullet) {
        return nullptr;
    }
    CCParticleSystem* trail = nullptr;
    switch (bullet->getShellKind()) {
    case BulletActor::kNoShell:
        // Built by the same rule from the bullet's level; any other shell kind leaves the trail
        // null.
        trail = particle("lizi_zidan_0" + std::to_string(bullet->getLevel()) + ".plist");
        break;
    case BulletActor::kConfusionShell:
        trail = particle("lizi_Tzidan02_02.plist");
        break;
    case BulletActor::kEnhancedShell:
        trail = particle("lizi_Tzidan01_02.plist");
        break;
    default:
        break;
    }
    if (trail) {
        trail->setPosition(bullet->getPosition());
    }
    return trail;
}
