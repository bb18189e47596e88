// The bream.
#pragma once

#include "game/fish/BaseFishActor.h"

class BreamActor : public BaseFishActor {
public:
    // Both init, through initKind, and kindId read this one kind record.
    static constexpr FishKind kKind { "bream", "FishActor-Small.png", 5, kMedium, 10 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
