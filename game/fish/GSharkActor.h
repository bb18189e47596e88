// The golden shark: a shark that carries a chest.
#pragma once

#include "game/fish/BaseFishActor.h"

class GSharkActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "gshayu", "FishActor-Shark.png", 0, kLarge, 2 };

    bool init(const std::string& definitionName) override
    {
        if (!initKind(definitionName, kKind)) {
            return false;
        }
        setChestFish(true);
        return true;
    }
    int kindId() override { return kKind.id; }
};
