// The ray.
#pragma once

#include "game/fish/BaseFishActor.h"

// init hands the definition name and kKind to initKind; kindId reports kKind's id.
class RayActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "ray", "FishActor-Large.png", 1, kMedium, 8 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
