#include "game/fish/FishClasses.h"

#include "framework/pools/QNActorClasses.h"
#include "game/fish/AmphiprionActor.h"
#include "game/fish/AngleFishActor.h"
#include "game/fish/BreamActor.h"
#include "game/fish/ChelonianActor.h"
#include "game/fish/CroakerActor.h"
#include "game/fish/GMarlinsFishActor.h"
#include "game/fish/GSharkActor.h"
#include "game/fish/GrouperFishActor.h"
#include "game/fish/LanternActor.h"
#include "game/fish/MarlinsFishActor.h"
#include "game/fish/PomfretActor.h"
#include "game/fish/PorgyActor.h"
#include "game/fish/PufferActor.h"
#include "game/fish/RayActor.h"
#include "game/fish/SharkActor.h"
#include "game/fish/SmallFishActor.h"

const std::array<const char*, 16> kFishClassNames
    = { "SharkActor", "GSharkActor", "LanternActor", "PorgyActor", "AmphiprionActor", "PufferActor",
          "CroakerActor", "RayActor", "ChelonianActor", "BreamActor", "AngleFishActor", "SmallFishActor",
          "MarlinsFishActor", "GMarlinsFishActor", "GrouperFishActor", "PomfretActor" };

namespace {

template <class Fish> QNActor* make() { return new Fish(); }

} // namespace

void registerFishClasses()
{
    registerActorClass("SharkActor", make<SharkActor>);
    registerActorClass("GSharkActor", make<GSharkActor>);
    registerActorClass("LanternActor", make<LanternActor>);
    registerActorClass("PorgyActor", make<PorgyActor>);
    registerActorClass("AmphiprionActor", make<AmphiprionActor>);
    registerActorClass("PufferActor", make<PufferActor>);
    registerActorClass("CroakerActor", make<CroakerActor>);
    registerActorClass("RayActor", make<RayActor>);
    registerActorClass("ChelonianActor", make<ChelonianActor>);
    registerActorClass("BreamActor", make<BreamActor>);
    registerActorClass("AngleFishActor", make<AngleFishActor>);
    registerActorClass("SmallFishActor", make<SmallFishActor>);
    registerActorClass("MarlinsFishActor", make<MarlinsFishActor>);
    registerActorClass("GMarlinsFishActor", make<GMarlinsFishActor>);
    registerActorClass("GrouperFishActor", make<GrouperFishActor>);
    registerActorClass("PomfretActor", make<PomfretActor>);
}
