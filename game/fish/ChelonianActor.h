// The turtle.
#pragma once

#include "game/fish/BaseFishActor.h"

class ChelonianActor : public BaseFishActor {
public:
    // Both init, through initKind, and kindId read this one kind record.
    static constexpr FishKind kKind { "chelonian", "FishActor-Large.png", 3, kMedium, 9 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
