// The lantern fish.
#pragma once

#include "game/fish/BaseFishActor.h"

// init hands the definition name and kKind to initKind; kindId reports kKind's id.
class LanternActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "lantern", "FishActor-Mid.png", 2, kMedium, 3 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
