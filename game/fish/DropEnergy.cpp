/*
 * Energy drop. initAt gives an empty layer outside a shown game scene, which DropItemRegisterLayer
 * then does not keep. Otherwise it sends a carrier sprite holding the particle through DropFlight
 * to a point just left of the bottom centre. onArrive then charges the laser, plays a sound, shows
 * a sparkle on the HUD and removes the layer.
 */
#include "game/fish/DropEnergy.h"

#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "game/PlaySession.h"
#include "game/effects/AdditiveAnimation.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/fish/DropFlight.h"
#include "game/player/PlayerActorBase.h"
#include "game/settings/GameSetting.h"

using namespace engine2d;

namespace {

constexpr int kEnergySparkleZ = 3;

} // namespace

DropEnergy* DropEnergy::create(const CCPoint& point)
{
    auto* drop = new DropEnergy();
    if (!drop->initAt(point)) {
        delete drop;
        return nullptr;
    }
    drop->autorelease();
    return drop;
}

bool DropEnergy::initAt(const CCPoint& point)
{
    if (!init()) {
        return false;
    }
    // Succeeds with no children, which is how the register layer tells the drop to discard it.
    if (!DropFlight::gameSession()) {
        return true;
    }
    const CCPoint bottom = VisibleRect::bottom();
    m_target = isPad() ? CCPoint(bottom.x - 10, bottom.y + 100) : CCPoint(bottom.x - 5, bottom.y + 50);
    CCSprite* carrier = CCSprite::emptySprite();
    if (!carrier) {
        return true;
    }
    carrier->setPosition(point);
    CCParticleSystemQuad* particle = CCParticleSystemQuad::particleWithFile(
        PlaySessionServices::shared().resolveResourceName("lizi_nengliang_01.plist").c_str());
    if (particle) {
        carrier->addChild(particle);
    }
    DropFlight::fly(carrier, particle, m_target, isPad() ? kPadSpeed : kPhoneSpeed, this,
        callfunc_selector(DropEnergy::onArrive));
    addChild(carrier);
    return true;
}

void DropEnergy::onArrive()
{
    // finish detaches this layer from its parent, so the retain keeps it alive until the method
    // ends.
    retain();
    if (PlaySession* session = DropFlight::gameSession()) {
        PlayerActorBase* player = session->getMainPlayer();
        // The multiplier is clamped to at least 1 to avoid dividing by zero. With unit 100 and
        // charge 37, multiplier 1 gives 37+20=57; multiplier 3 gives 37+6.67, truncated to 43.
        const int multiplier = std::max(1, session->getStageCoinMultiplier());
        const float unit = static_cast<float>(GameSetting::sharedGameSetting()->getLaserEnergyUnit());
        if (player) {
            const int charge = player->laserCharge().intValue();
            player->setLaserCharge(static_cast<int>(static_cast<float>(charge) + unit * kEnergyShare / static_cast<float>(multiplier)));
        }
        PlaySessionServices::shared().playSoundEffect("sound_OpenChest_1.mp3");
        CCNode* hud = session->getHudLayer();
        if (CSpriteAnimationLayer* sparkle
            = hud ? createAdditiveAnimation("JadePerch_IN_Particles_0%d.png", 1, 5, kSparkleFrameSeconds, 1) : nullptr) {
            sparkle->setPosition(m_target);
            hud->addChild(sparkle, kEnergySparkleZ);
        }
    }
    DropFlight::finish(this);
    release();
}
