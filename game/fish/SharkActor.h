// The shark.
#pragma once

#include "game/fish/BaseFishActor.h"

// init hands the definition name and kKind to initKind; kindId reports kKind's id.
class SharkActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "shark", "FishActor-Shark.png", 0, kLarge, 1 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
