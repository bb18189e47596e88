// Registers the sixteen fish kinds, the special fish and the starfish with
// the pools' class registry under their class names. Called once at
// start-up, before the game scene makes its pools.
#pragma once

#include <array>

void registerFishClasses();

// The class names of the fish kinds, in the order of their identifiers.
extern const std::array<const char*, 16> kFishClassNames;
// The class names of the special fish, which the daily schedule sends.
extern const std::array<const char*, 2> kSpecialFishClassNames;
