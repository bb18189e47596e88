// The marlin.
#pragma once

#include "game/fish/BaseFishActor.h"

// kindId answers the id fixed in kKind, so every marlin reports the same kind.
class MarlinsFishActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "marlins", "FishActor-Marlin.png", 11, kLarge, 13 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
