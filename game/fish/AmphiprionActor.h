// The clownfish.
#pragma once

#include "game/fish/BaseFishActor.h"

class AmphiprionActor : public BaseFishActor {
public:
    // Kind index 6 in the per-kind lists, small size class and class id 5; the sprite data is
    // "amphiprion" on FishActor-Small.png.
    static constexpr FishKind kKind { "amphiprion", "FishActor-Small.png", 6, kSmall, 5 };

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    int kindId() override { return kKind.id; }
};
