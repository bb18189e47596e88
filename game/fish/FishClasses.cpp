/*
 * Registers every fish actor class under its class name with a makeActor factory for that type. It
 * also publishes the names as two fixed arrays: sixteen regular fish and two special ones. Both
 * arrays follow the registration order. Starfish is registered but appears in neither array, so
 * anything listing fish from the arrays never sees it.
 */
#include "game/fish/FishClasses.h"

#include "framework/pools/QNActorClasses.h"
#include "game/fish/AmphiprionActor.h"
#include "game/fish/AngleFishActor.h"
#include "game/fish/BreamActor.h"
#include "game/fish/ChelonianActor.h"
#include "game/fish/CroakerActor.h"
#include "game/fish/GMarlinsFishActor.h"
#include "game/fish/GSharkActor.h"
#include "game/fish/GoldenTroutActor.h"
#include "game/fish/GrouperFishActor.h"
#include "game/fish/JadePerchActor.h"
#include "game/fish/LanternActor.h"
#include "game/fish/MarlinsFishActor.h"
#include "game/fish/PomfretActor.h"
#include "game/fish/PorgyActor.h"
#include "game/fish/PufferActor.h"
#include "game/fish/RayActor.h"
#include "game/fish/SharkActor.h"
#include "game/fish/SmallFishActor.h"
#include "game/fish/Starfish.h"

// Each name is spelled exactly as it is registered below. The size is part of the type, so adding
// a fish means changing the count and the declaration that matches it.
const std::array<const char*, 16> kFishClassNames
    = { "SharkActor", "GSharkActor", "LanternActor", "PorgyActor", "AmphiprionActor", "PufferActor",
          "CroakerActor", "RayActor", "ChelonianActor", "BreamActor", "AngleFishActor", "SmallFishActor",
          "MarlinsFishActor", "GMarlinsFishActor", "GrouperFishActor", "PomfretActor" };

const std::array<const char*, 2> kSpecialFishClassNames = { "JadePerchActor", "GoldenTroutActor" };

// Registering a new fish class here is not enough to list it; it must also be added to the
// matching array above, unless it is meant to stay off both, like Starfish.
void registerFishClasses()
{
    registerActorClass("SharkActor", makeActor<SharkActor>);
    registerActorClass("GSharkActor", makeActor<GSharkActor>);
    registerActorClass("LanternActor", makeActor<LanternActor>);
    registerActorClass("PorgyActor", makeActor<PorgyActor>);
    registerActorClass("AmphiprionActor", makeActor<AmphiprionActor>);
    registerActorClass("PufferActor", makeActor<PufferActor>);
    registerActorClass("CroakerActor", makeActor<CroakerActor>);
    registerActorClass("RayActor", makeActor<RayActor>);
    registerActorClass("ChelonianActor", makeActor<ChelonianActor>);
    registerActorClass("BreamActor", makeActor<BreamActor>);
    registerActorClass("AngleFishActor", makeActor<AngleFishActor>);
    registerActorClass("SmallFishActor", makeActor<SmallFishActor>);
    registerActorClass("MarlinsFishActor", makeActor<MarlinsFishActor>);
    registerActorClass("GMarlinsFishActor", makeActor<GMarlinsFishActor>);
    registerActorClass("GrouperFishActor", makeActor<GrouperFishActor>);
    registerActorClass("PomfretActor", makeActor<PomfretActor>);
    registerActorClass("JadePerchActor", makeActor<JadePerchActor>);
    registerActorClass("GoldenTroutActor", makeActor<GoldenTroutActor>);
    registerActorClass("Starfish", makeActor<Starfish>);
}
