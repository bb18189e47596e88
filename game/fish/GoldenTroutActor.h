// The golden trout: a net that touches it on its first swim only makes it
// flee faster and its glow redden and quicken; one that leaves the screen
// uncaught comes back once from the edge it left, red, and then any net
// catches it. A caught trout drops energy that charges the laser.
#pragma once

#include "game/fish/SpecialFishActorBase.h"

class GoldenTroutActor : public SpecialFishActorBase {
public:
    static constexpr FishKind kKind { "goldentrout", "FishActor-Large.png", 0, kMedium, kSpecialFishId };
    static constexpr int kEntryPasses = 7;
    // Speed points a touching net adds, lost again one a frame.
    static constexpr float kFleeBoost = 200;
    // The glow quickens by this much a touch, down to the floor.
    static constexpr float kGlowQuickening = 0.02f;
    static constexpr float kGlowFloor = 0.05f;
    // Red at full opacity, as the glow packs it.
    static constexpr unsigned int kRedGlow = 0xff0000ffu;

    // The golden trout on the field.
    static int getLiveCount();
    static void resetLiveCount();

    bool init(const std::string& definitionName) override { return initKind(definitionName, kKind); }
    void update(float dt) override;
    void activate() override;
    // A first-generation trout that leaves the screen uncaught sends the
    // second generation in from the same side.
    void deactivate() override;
    void onDeathAnimationEnd() override;
    bool tryNetCatch(FishNetActorBase* net) override;

    // 1 sent by the schedule, 2 after its return (its glow red).
    virtual void setGeneration(int generation);
    int getGeneration() const { return m_generation; }
    float getBoost() const { return m_boost; }
    bool hasDropPending() const { return m_dropPending; }

private:
    float m_boost = 0;
    int m_generation = 1;
    bool m_dropPending = false;
    bool m_counted = false;
};
