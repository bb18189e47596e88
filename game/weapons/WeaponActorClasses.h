// Registers the bullets with the pools' class registry under their class
// names ("BulletActor", "BulletActor10", "RayBulletActor",
// "LevinStormBulletActor", "SwirlBulletActor", "HarpoonBulletActor"). The
// nets are registered with the other actor bases.
#pragma once

void registerWeaponActorClasses();
