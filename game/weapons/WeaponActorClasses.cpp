/*
 * Maps each bullet class name to a factory for that type, so pools can build any bullet by name.
 * The cannon asks for "BulletActor10" only for the main player's level-10 shots, and for
 * "BulletActor" otherwise.
 */
#include "game/weapons/WeaponActorClasses.h"

#include "framework/pools/QNActorClasses.h"
#include "game/weapons/BulletActor.h"
#include "game/weapons/BulletActor10.h"
#include "game/weapons/HarpoonBulletActor.h"
#include "game/weapons/LevinStormBulletActor.h"
#include "game/weapons/RayBulletActor.h"
#include "game/weapons/SwirlBulletActor.h"

void registerWeaponActorClasses()
{
    registerActorClass("BulletActor", makeActor<BulletActor>);
    registerActorClass("BulletActor10", makeActor<BulletActor10>);
    registerActorClass("RayBulletActor", makeActor<RayBulletActor>);
    registerActorClass("LevinStormBulletActor", makeActor<LevinStormBulletActor>);
    registerActorClass("SwirlBulletActor", makeActor<SwirlBulletActor>);
    registerActorClass("HarpoonBulletActor", makeActor<HarpoonBulletActor>);
}
