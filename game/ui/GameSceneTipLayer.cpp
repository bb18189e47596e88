/*
 * Sends a banner across the visible area on each showTip call, with the emblem frame on it when
 * the frame cache holds that frame, and removes the banner once its move ends. Separately, a
 * one-shot timer started in init sets the ready flag kReadySeconds later. m_banner tracks only the
 * latest banner, and removeBanner clears it only for that one, so an older banner that finishes
 * does not drop the pointer to a newer one.
 */
#include "game/ui/GameSceneTipLayer.h"

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "game/ui/IntegralSprite.h"

using namespace engine2d;

GameSceneTipLayer* GameSceneTipLayer::create()
{
    auto* layer = new GameSceneTipLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool GameSceneTipLayer::init()
{
    if (!CObject::init()) {
        return false;
    }
    m_ready = false;
    // becomeReady unschedules itself on its first call, so the flag flips once, 180 seconds after
    // init.
    schedule(schedule_selector(GameSceneTipLayer::becomeReady), kReadySeconds);
    return true;
}

void GameSceneTipLayer::becomeReady(float)
{
    unschedule(schedule_selector(GameSceneTipLayer::becomeReady));
    m_ready = true;
}

void GameSceneTipLayer::showTip()
{
    IntegralSprite* banner = IntegralSprite::create(kBannerFile);
    if (!banner) {
        report("the tip banner %s is missing; no tip crosses the screen", kBannerFile);
        return;
    }
    // The size is read before the emblem is added, so the centring and the start and end offsets
    // below use the banner's own size.
    const CCSize size = banner->getContentSize();
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(kEmblemFrame)) {
        CCSprite* emblem = CCSprite::spriteWithSpriteFrameName(kEmblemFrame);
        emblem->setPosition(CCPoint(size.width / 2, size.height / 2));
        banner->addChild(emblem);
    } else {
        report("the tip's emblem %s is not loaded; the banner crosses without it", kEmblemFrame);
    }
    const CCRect visible = VisibleRect::getVisibleRect();
    const float y = visible.origin.y + visible.size.height * 2 / 3;
    // The banner starts with its centre half its width left of the visible area, so it begins
    // wholly off screen. The move ends half its width past the right edge, so it also leaves
    // wholly off screen.
    banner->setPosition(CCPoint(visible.origin.x - size.width / 2, y));
    addChild(banner);
    m_banner = banner;
    // Each call makes a new banner and overwrites m_banner. A banner still crossing keeps moving
    // but can no longer be reached through getBanner.
    banner->runAction(CCSequence::createWithTwoActions(
        CCMoveTo::create(isPad() ? kTabletCrossingSeconds : kCrossingSeconds,
            CCPoint(visible.origin.x + visible.size.width + size.width / 2, y)),
        CCCallFuncN::create(this, callfuncN_selector(GameSceneTipLayer::removeBanner))));
}

void GameSceneTipLayer::removeBanner(CCNode* banner)
{
    // Only the latest banner clears the pointer. If an older banner finishes after a newer one
    // started, m_banner still names the newer one.
    if (banner == m_banner) {
        m_banner = nullptr;
    }
    if (banner) {
        banner->removeFromParentAndCleanup(true);
    }
}
