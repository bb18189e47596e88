#include "game/weapons/WeaponActorClasses.h"

#include "framework/pools/QNActorClasses.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/BulletActor10.h"
#include "game/weapons/HarpoonBulletActor.h"
#include "game/weapons/LevinStormBulletActor.h"
#include "game/weapons/RayBulletActor.h"
#include "game/weapons/SwirlBulletActor.h"

namespace {

template <class Actor> QNActor* make() { return new Actor(); }

} // namespace

void registerWeaponActorClasses()
{
    registerActorClass("BulletActor", make<BulletActor>);
    registerActorClass("BulletActor10", make<BulletActor10>);
    registerActorClass("RayBulletActor", make<RayBulletActor>);
    registerActorClass("LevinStormBulletActor", make<LevinStormBulletActor>);
    registerActorClass("SwirlBulletActor", make<SwirlBulletActor>);
    registerActorClass("HarpoonBulletActor", make<HarpoonBulletActor>);
}
