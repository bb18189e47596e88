// The golden marlin: it shares the marlin's scores and catch tables.
#pragma once

#include "game/fish/BaseFishActor.h"

class GMarlinsFishActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "gmarlins", "FishActor-Marlin.png", 11, kLarge, 14 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
