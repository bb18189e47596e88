// The net classes: one per cannon level, differing only by their level.
// FishNetActor is the level-1 net under its plain name.
#pragma once

#include "game/actors/FishNetActorBase.h"

template <int Level> class FishNetActorOfLevel : public FishNetActorBase {
public:
    bool init(const std::string& definitionName) override
    {
        if (!FishNetActorBase::init(definitionName)) {
            return false;
        }
        setLevel(Level);
        return true;
    }
};

using FishNetActor = FishNetActorOfLevel<1>;
using FishNetActor1 = FishNetActorOfLevel<1>;
using FishNetActor2 = FishNetActorOfLevel<2>;
using FishNetActor3 = FishNetActorOfLevel<3>;
using FishNetActor4 = FishNetActorOfLevel<4>;
using FishNetActor5 = FishNetActorOfLevel<5>;
using FishNetActor6 = FishNetActorOfLevel<6>;
using FishNetActor7 = FishNetActorOfLevel<7>;
using FishNetActor10 = FishNetActorOfLevel<10>;
