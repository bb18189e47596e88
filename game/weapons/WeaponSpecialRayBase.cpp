#include "game/weapons/WeaponSpecialRayBase.h"

#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "framework/PlaySessionServices.h"
#include "game/PlaySession.h"
#include "game/effects/FrameAnimation.h"
#include "game/player/PlayerActorBase.h"

#include <cstdio>

using namespace engine2d;

namespace {

constexpr const char* kRainbowSheet = "caihong.plist";
constexpr float kRainbowFrameSeconds = 0.15f;

} // namespace

WeaponSpecialRayBase::~WeaponSpecialRayBase()
{
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kRainbowSheet);
    getScheduler()->unscheduleAllSelectorsForTarget(this);
}

bool WeaponSpecialRayBase::initSpecial(const CCPoint& position, int charge, int shotCost)
{
    if (!initWithFrames(
            "actor_cannon_jiguang_02.png", "actor_cannon_jiguang_01.png", position, 0.5f, charge, shotCost)) {
        return false;
    }
    setLevel(8);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    getSprite()->setAnchorPoint(isPad() ? CCPoint(0.5f, 0.4f) : CCPoint(0.5f, 5.0f / 12.0f));
    return true;
}

void WeaponSpecialRayBase::switchIn()
{
    setBusy(true);
    PlaySessionServices::shared().playSoundEffect("bgm_change_cannon.mp3");
    switchInFromBelow(kRiseSeconds);
    PlayerActorBase::sharedPlayerActor()->setCannonLevel(8);
}

void WeaponSpecialRayBase::cleanup()
{
    removeRayEffect();
    WeaponSpecialBase::cleanup();
}

void WeaponSpecialRayBase::showRayEffect(const CCPoint& offset)
{
    CCLayer* layer = mainLayer();
    const int tag = getSeat() + kBeamEffectTagBase;
    if (!layer || layer->getChildByTag(tag)) {
        return;
    }
    CCSpriteFrameCache* cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    cache->addSpriteFramesWithFile(kRainbowSheet);
    CCArray* frames = numberedFrames("caihong_%d.png", 1, 5);
    CCSprite* rainbow = CCSprite::spriteWithSpriteFrameName("caihong_1.png");
    if (!rainbow || frames->count() == 0) {
        return;
    }
    rainbow->runAction(CCRepeatForever::create(
        CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, kRainbowFrameSeconds))));
    rainbow->setAnchorPoint(CCPoint(0.5f, 0.5f));
    rainbow->setPosition(CCPoint(getPosition().x + offset.x, getPosition().y + offset.y));
    layer->addChild(rainbow, 1, tag);
}

void WeaponSpecialRayBase::removeRayEffect()
{
    CCLayer* layer = mainLayer();
    CCNode* rainbow = layer ? layer->getChildByTag(getSeat() + kBeamEffectTagBase) : nullptr;
    if (rainbow) {
        rainbow->stopAllActions();
        layer->removeChild(rainbow, true);
    }
}
