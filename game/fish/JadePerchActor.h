// The gem fish: any net that touches it catches it, and it drops a gem that
// flies to the gem counter.
#pragma once

#include "game/fish/SpecialFishActorBase.h"

class JadePerchActor : public SpecialFishActorBase {
public:
    static constexpr FishKind kKind { "JadePerch", "FishActor-Large.png", 0, kSmall, kSpecialFishId };
    static constexpr int kEntryPasses = 5;

    // The gem fish on the field.
    static int getLiveCount();
    static void resetLiveCount();

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    void update(float dt) override;
    void activate() override;
    void deactivate() override;
    // The gem drops at the fish's head.
    void onDeathAnimationEnd() override;
    bool tryNetCatch(FishNetActorBase* net) override;

private:
    bool m_counted = false;
};
