// What the gem fish and the golden trout share: they pay no coins, glow
// while they swim (a particle, a looping glow and an entry sparkle that
// follows them for a few passes, all under the actors), and drop something
// where their head was when their death animation ends.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "game/fish/BaseFishActor.h"

namespace engine2d {
class CCParticleSystemQuad;
}

class CSpriteAnimationLayer;

class SpecialFishActorBase : public BaseFishActor {
public:
    static constexpr float kGlowFrameSeconds = 0.1f;
    static constexpr int kEffectZ = 5;
    // Both answer this from the fish-number operation.
    static constexpr int kSpecialFishId = 17;

    ~SpecialFishActorBase() override;

    int kindId() override { return kSpecialFishId; }
    // No coins: a special fish pays with its drop.
    void awardCatch(bool /*showEffects*/) override { }

    CSpriteAnimationLayer* getGlow() const { return m_glow; }
    CSpriteAnimationLayer* getEntryGlow() const { return m_entryGlow; }
    engine2d::CCParticleSystemQuad* getGlowParticle() const { return m_glowParticle; }

protected:
    // Score 0 and the three glow effects at the fish.
    void startGlowing();
    // The particle and the glow follow the fish; the entry sparkle does
    // until it has played its passes.
    void followGlow(int entryPasses);
    void stopGlowing();
    // The head of the fish: its sprite's first marker point's distance
    // from the fish, along the sprite's turn.
    engine2d::CCPoint dropPoint();

    engine2d::CCParticleSystemQuad* m_glowParticle = nullptr; // retained
    CSpriteAnimationLayer* m_glow = nullptr; // retained
    CSpriteAnimationLayer* m_entryGlow = nullptr; // retained
};
