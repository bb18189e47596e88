// The small chest built by the pools under "ChestActor".
#pragma once

#include "game/actors/ChestActorBase.h"

class ChestActor : public ChestActorBase { };
