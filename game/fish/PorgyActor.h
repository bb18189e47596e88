// The porgy.
#pragma once

#include "game/fish/BaseFishActor.h"

// init hands the definition name and kKind to initKind; kindId reports kKind's id.
class PorgyActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "progy", "FishActor-Large.png", 4, kMedium, 4 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
