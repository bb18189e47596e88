// The lightning storm the weapon manager brings up for special weapon 9.
#pragma once

#include "game/weapons/WeaponSpecialLevinStormBase.h"

class WeaponSpecialLevinStorm : public WeaponSpecialLevinStormBase { };
