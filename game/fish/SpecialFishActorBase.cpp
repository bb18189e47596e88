/*
 * Gives the special fish their glow. startGlowing makes a particle system and two additive
 * animations, retains each and places them on the effect layer at the fish. followGlow moves them
 * with the fish and drops the entry animation once it has played the given passes. stopGlowing
 * removes and releases all three. dropPoint finds where a caught fish's item appears.
 */
#include "game/fish/SpecialFishActorBase.h"

#include <cmath>

#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/support/CCPointExtension.h"
#include "framework/PlaySessionServices.h"
#include "framework/sprites/QNSprite.h"
#include "game/effects/AdditiveAnimation.h"
#include "game/effects/CSpriteAnimationLayer.h"

using namespace engine2d;

namespace {

// Stops, detaches and releases a held effect, then nulls the slot, so a second call or an empty
// slot does nothing.
template <typename Node> void dropGlowEffect(Node*& node)
{
    if (!node) {
        return;
    }
    node->stopAllActions();
    node->removeFromParentAndCleanup(true);
    node->release();
    node = nullptr;
}

// The slot holds its own reference, which dropGlowEffect later gives back; a null node leaves the
// slot empty.
template <typename Node> void keepGlowEffect(Node*& slot, Node* node)
{
    if (node) {
        node->retain();
    }
    slot = node;
}

} // namespace

// Releases any effects still held when the fish is destroyed.
SpecialFishActorBase::~SpecialFishActorBase() { stopGlowing(); }

void SpecialFishActorBase::startGlowing()
{
    // Dropped first, so starting again does not leave the previous effects on the layer.
    stopGlowing();
    m_score = 0;
    const CCPoint at = getPosition();
    keepGlowEffect(m_glowParticle,
        CCParticleSystemQuad::particleWithFile(
            PlaySessionServices::shared().resolveResourceName("JadePerchParticles.plist").c_str()));
    keepGlowEffect(m_glow, createAdditiveAnimation("JadePerch_Particles_0%d.png", 1, 5, kGlowFrameSeconds));
    keepGlowEffect(m_entryGlow, createAdditiveAnimation("JadePerch_IN_Particles_0%d.png", 1, 5, kGlowFrameSeconds));
    CCNode* layer = effectLayer();
    for (CCNode* node : { static_cast<CCNode*>(m_glowParticle), static_cast<CCNode*>(m_glow),
             static_cast<CCNode*>(m_entryGlow) }) {
        if (node) {
            node->setPosition(at);
            // Without an effect layer the effects are kept and moved but never shown.
            if (layer) {
                layer->addChild(node, kEffectZ);
            }
        }
    }
}

void SpecialFishActorBase::followGlow(int entryPasses)
{
    const CCPoint at = getPosition();
    if (m_glowParticle) {
        m_glowParticle->setPosition(at);
    }
    if (m_glow) {
        m_glow->setPosition(at);
    }
    if (m_entryGlow) {
        // Once the entry animation has played entryPasses times it is removed; e.g. 5 passes for
        // the gem fish and 7 for the trout.
        if (m_entryGlow->getPassCount() >= entryPasses) {
            dropGlowEffect(m_entryGlow);
        } else {
            m_entryGlow->setPosition(at);
        }
    }
}

void SpecialFishActorBase::stopGlowing()
{
    dropGlowEffect(m_glowParticle);
    dropGlowEffect(m_glow);
    dropGlowEffect(m_entryGlow);
}

CCPoint SpecialFishActorBase::dropPoint()
{
    const CCPoint at = getPosition();
    // A sprite with no frame points drops at the fish's own position.
    if (!m_sprite || m_sprite->framePointCount() < 1) {
        return at;
    }
    // The first frame point's distance is laid along the sprite's rotation; e.g. a point (30,40)
    // gives reach 50, and rotation 0 puts the drop 50 to the right of the fish.
    const float reach = ccpLength(m_sprite->framePoint(0));
    const float r = m_sprite->getRotationRadians();
    return CCPoint(at.x + reach * std::cos(r), at.y + reach * std::sin(r));
}
