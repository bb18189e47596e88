// The big chest built by the pools under "MaxChestActor".
#pragma once

#include "game/actors/MaxChestActorBase.h"

class MaxChestActor : public MaxChestActorBase { };
