// The coin prize actor built by the pools under "GoldPrizeActor".
#pragma once

#include "game/actors/GoldPrizeActorBase.h"

class GoldPrizeActor : public GoldPrizeActorBase { };
