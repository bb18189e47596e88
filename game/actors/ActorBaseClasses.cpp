/*
 * Gives the pools' registry a factory for each class name, so a pool can build its actors from the
 * name alone; each net name builds the same base net, set to its template's level after init.
 */
#include "game/actors/ActorBaseClasses.h"

#include "framework/pools/QNActorClasses.h"
#include "game/actors/BigPrizeActor.h"
#include "game/actors/ChestActor.h"
#include "game/actors/GoldPrizeActor.h"
#include "game/actors/MaxChestActor.h"
#include "game/weapons/FishNetActor.h"

void registerActorBaseClasses()
{
    // FishNetActor and FishNetActor1 are one type, so both names build level-1 nets; no name maps
    // to levels 8 or 9.
    registerActorClass("FishNetActor", makeActor<FishNetActor>);
    registerActorClass("FishNetActor1", makeActor<FishNetActor1>);
    registerActorClass("FishNetActor2", makeActor<FishNetActor2>);
    registerActorClass("FishNetActor3", makeActor<FishNetActor3>);
    registerActorClass("FishNetActor4", makeActor<FishNetActor4>);
    registerActorClass("FishNetActor5", makeActor<FishNetActor5>);
    registerActorClass("FishNetActor6", makeActor<FishNetActor6>);
    registerActorClass("FishNetActor7", makeActor<FishNetActor7>);
    registerActorClass("FishNetActor10", makeActor<FishNetActor10>);
    registerActorClass("GoldPrizeActor", makeActor<GoldPrizeActor>);
    registerActorClass("BigPrizeActor", makeActor<BigPrizeActor>);
    registerActorClass("ChestActor", makeActor<ChestActor>);
    registerActorClass("MaxChestActor", makeActor<MaxChestActor>);
}
