// The small fish.
#pragma once

#include "game/fish/BaseFishActor.h"

// init passes the definition name with kKind to initKind; kindId answers kKind's id.
class SmallFishActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "smallfishactor", "FishActor-Small.png", 10, kSmall, 12 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
