// The puffer: it inflates when a bullet scares it, and cannot be caught
// while inflated.
#pragma once

#include "game/fish/BaseFishActor.h"

class PufferActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "puffer", "FishActor-Small.png", 7, kSpecial, 6 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
