// The game's nets. FishNetActor is the net with the base's own picture; one
// class per cannon level draws its net from the weapons' sheet: levels 1 to 7
// from "Item-chaojiwuqi", level 10 from "bullet10". The pools build them by
// the class name "FishNetActor<level>".
#pragma once

#include <string>

#include "game/actors/FishNetActorBase.h"

class FishNetActor : public FishNetActorBase {
protected:
    // The level classes' set-up: their sprite and sheet, their level, the
    // net group and the first animation shown.
    bool initNet(const std::string& definitionName, const char* spriteName, const char* imageFile, int level,
        int animation);
};

template <int Level> class FishNetActorOfLevel : public FishNetActor {
public:
    bool init(const std::string& definitionName) override
    {
        if constexpr (Level == 10) {
            return initNet(definitionName, "bullet10", "bullet10.png", Level, 0);
        } else {
            return initNet(definitionName, "Item-chaojiwuqi", "Item-chaojiwuqi.png", Level, Level - 1);
        }
    }
};

using FishNetActor1 = FishNetActorOfLevel<1>;
using FishNetActor2 = FishNetActorOfLevel<2>;
using FishNetActor3 = FishNetActorOfLevel<3>;
using FishNetActor4 = FishNetActorOfLevel<4>;
using FishNetActor5 = FishNetActorOfLevel<5>;
using FishNetActor6 = FishNetActorOfLevel<6>;
using FishNetActor7 = FishNetActorOfLevel<7>;
using FishNetActor10 = FishNetActorOfLevel<10>;
