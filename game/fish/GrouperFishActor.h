// The grouper.
#pragma once

#include "game/fish/BaseFishActor.h"

// init passes the definition name with kKind to initKind; kindId answers kKind's id.
class GrouperFishActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "grouper", "FishActor-Marlin.png", 12, kMedium, 15 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
