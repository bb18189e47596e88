// The angelfish.
#pragma once

#include "game/fish/BaseFishActor.h"

class AngleFishActor : public BaseFishActor {
public:
    // Kind index 8 in the per-kind lists, small size class and class id 11; the sprite data is
    // "angelfish" on FishActor-Small.png.
    static constexpr FishKind kKind { "angelfish", "FishActor-Small.png", 8, kSmall, 11 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
