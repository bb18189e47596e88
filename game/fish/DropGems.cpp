/*
 * Gem drop. initAt gives an empty layer outside a shown game scene. Without the GemDrop01 frame it
 * credits the gems at once and still returns an empty layer. Otherwise a spinning gem carrying a
 * particle flies to the HUD's gem counter, and onArrive credits the gems, sparkles in the game
 * scene and removes the layer.
 */
#include "game/fish/DropGems.h"

#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "game/PlaySession.h"
#include "game/effects/AdditiveAnimation.h"
#include "game/effects/CSpriteAnimationLayer.h"
#include "game/fish/DropFlight.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/HudPort.h"

using namespace engine2d;

namespace {

constexpr int kGemSparkleZ = 3;

// The gem's turn: its five frames, forever.
void spinGem(CCSprite* gem)
{
    CCArray* frames = CCArray::create();
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "GemDrop0" + std::to_string(i) + ".png";
        // Missing frames are skipped; with none found the gem does not spin.
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str())) {
            frames->addObject(frame);
        }
    }
    if (frames->count() > 0) {
        gem->runAction(CCRepeatForever::create(
            CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, DropGems::kSpinFrameSeconds))));
    }
}

} // namespace

DropGems* DropGems::create(const CCPoint* point, int count)
{
    auto* drop = new DropGems();
    // A null point starts the gem at the screen centre.
    if (!drop->initAt(point ? *point : VisibleRect::center(), count)) {
        delete drop;
        return nullptr;
    }
    drop->autorelease();
    return drop;
}

bool DropGems::initAt(const CCPoint& point, int count)
{
    if (!init()) {
        return false;
    }
    m_count = count;
    if (!DropFlight::gameSession()) {
        return true;
    }
    // The cache is checked first, so a missing frame gives null instead of a sprite made from a
    // frame that does not exist.
    CCSprite* gem = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("GemDrop01.png")
        ? CCSprite::spriteWithSpriteFrameName("GemDrop01.png")
        : nullptr;
    if (!gem) {
        // Without its picture nothing flies: the gems are added at once.
        if (PlayerActorBase* player = DropFlight::gameSession()->getMainPlayer()) {
            player->addGems(m_count);
        }
        return true;
    }
    gem->setScale(kGemScale);
    spinGem(gem);
    gem->setPosition(point);
    m_target = HudPort::shared().gemCounterPoint();
    CCParticleSystemQuad* particle = CCParticleSystemQuad::particleWithFile(
        PlaySessionServices::shared().resolveResourceName("gemParticles.plist").c_str());
    // fly only rotates the particle, so it can be attached afterwards; it is then centred on the
    // gem's content.
    DropFlight::fly(gem, particle, m_target, isPad() ? kPadSpeed : kPhoneSpeed, this,
        callfunc_selector(DropGems::onArrive));
    if (particle) {
        particle->setAnchorPoint(CCPoint(0.5f, 0.5f));
        const CCSize size = gem->getContentSize();
        particle->setPosition(CCPoint(size.width / 2, size.height / 2));
        gem->addChild(particle);
    }
    addChild(gem);
    return true;
}

void DropGems::onArrive()
{
    // finish detaches this layer from its parent, so the retain keeps it alive until the method
    // ends.
    retain();
    PlaySession* session = PlaySession::current();
    // With no session the shared player gets the gems. Crediting happens whenever the count is
    // positive, but the sparkle appears only in a shown game scene.
    PlayerActorBase* player = session ? session->getMainPlayer() : PlayerActorBase::sharedPlayerActor();
    if (player && m_count > 0) {
        player->addGems(m_count);
    }
    if (PlaySession* shown = DropFlight::gameSession()) {
        CCNode* hud = shown->getHudLayer();
        if (CSpriteAnimationLayer* sparkle
            = hud ? createAdditiveAnimation("texiao_daoju_baoshi_%02d.png", 1, 5, kSparkleFrameSeconds, 1) : nullptr) {
            sparkle->setPosition(CCPoint(m_target.x + 1, m_target.y + 1));
            hud->addChild(sparkle, kGemSparkleZ);
        }
    }
    DropFlight::finish(this);
    release();
}
