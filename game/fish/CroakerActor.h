// The croaker.
#pragma once

#include "game/fish/BaseFishActor.h"

class CroakerActor : public BaseFishActor {
public:
    // Both init, through initKind, and kindId read this one kind record.
    static constexpr FishKind kKind { "croaker", "FishActor-Small.png", 9, kSmall, 7 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
