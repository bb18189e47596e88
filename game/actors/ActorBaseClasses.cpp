#include "game/actors/ActorBaseClasses.h"

#include "framework/pools/QNActorClasses.h"
#include "game/actors/BigPrizeActor.h"
#include "game/actors/ChestActor.h"
#include "game/actors/GoldPrizeActor.h"
#include "game/actors/MaxChestActor.h"
#include "game/weapons/FishNetActor.h"

namespace {

template <class Actor> QNActor* make() { return new Actor(); }

} // namespace

void registerActorBaseClasses()
{
    registerActorClass("FishNetActor", make<FishNetActor>);
    registerActorClass("FishNetActor1", make<FishNetActor1>);
    registerActorClass("FishNetActor2", make<FishNetActor2>);
    registerActorClass("FishNetActor3", make<FishNetActor3>);
    registerActorClass("FishNetActor4", make<FishNetActor4>);
    registerActorClass("FishNetActor5", make<FishNetActor5>);
    registerActorClass("FishNetActor6", make<FishNetActor6>);
    registerActorClass("FishNetActor7", make<FishNetActor7>);
    registerActorClass("FishNetActor10", make<FishNetActor10>);
    registerActorClass("GoldPrizeActor", make<GoldPrizeActor>);
    registerActorClass("BigPrizeActor", make<BigPrizeActor>);
    registerActorClass("ChestActor", make<ChestActor>);
    registerActorClass("MaxChestActor", make<MaxChestActor>);
}
