// The pomfret: it shares the angelfish's scores and catch tables.
#pragma once

#include "game/fish/BaseFishActor.h"

class PomfretActor : public BaseFishActor {
public:
    static constexpr FishKind kKind { "pomfret", "butterfly.png", 8, kSmall, 17 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
