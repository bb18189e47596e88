/*
 * Shows prize pop-ups and coin showers on a scene's main layer. A pop-up is a sign picture plus an
 * atlas number; each fades in, holds, fades out while rising, then removes itself. Amounts can be
 * split across n places spread evenly over the visible width. Gold coins are taken from the actor
 * pool, given a particle trail and flown to a point left of the bottom centre; the session is
 * credited and a banner or sound follows by size.
 */
#include "game/ui/StaticGameUIBase.h"

#include <cstdio>
#include <string>

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "framework/sprites/QNSprite.h"
#include "game/PlaySession.h"
#include "game/actors/GoldPrizeActorBase.h"
#include "game/fish/FishServices.h"
#include "game/ui/DigitCellSizes.h"

using namespace engine2d;

namespace {

// Where the pop-ups' sign and number go in the scene.
constexpr int kPrizeTrailZ = 10;
// The coins of addGoldPrizeCoins land left of the bottom centre.
constexpr float kPrizeCoinLandingOffsetX = -250;
const CCPoint kPrizeBannerPoint(512, 600);

// The target of the pop-ups' last action: it takes the node off the screen.
class PrizePopUpRemover : public CCObject {
public:
    // Removing with cleanup also stops the node's remaining actions.
    void removeNode(CCNode* node) { node->removeFromParentAndCleanup(true); }
};

PrizePopUpRemover& prizePopUpRemover()
{
    // One function-local instance serves as the last action's target for every pop-up, so it lives
    // as long as the program.
    static PrizePopUpRemover target;
    return target;
}

// Fade in, stay, fade out while rising, then gone.
void risePrizePopUp(CCNode* node)
{
    CCFiniteTimeAction* fades = CCSequence::create(CCFadeIn::create(StaticGameUIBase::kFadeSeconds),
        CCDelayTime::create(StaticGameUIBase::kFadeSeconds), CCFadeOut::create(StaticGameUIBase::kFadeSeconds),
        nullptr);
    // The move lasts as long as the three fades together, so the node rises the whole time and is
    // removed only when both finish.
    CCFiniteTimeAction* both = CCSpawn::createWithTwoActions(
        fades, CCMoveBy::create(3 * StaticGameUIBase::kFadeSeconds, CCPoint(0, StaticGameUIBase::kRise)));
    node->runAction(CCSequence::createWithTwoActions(
        both, CCCallFuncN::create(&prizePopUpRemover(), callfuncN_selector(PrizePopUpRemover::removeNode))));
}

CCNode* prizeMainLayer(QNScene* scene) { return scene ? scene->getMainLayer() : nullptr; }

int prizeStageMultiplier(QNScene* scene)
{
    PlaySession* session = PlaySession::of(scene);
    // Without a play session the amount is shown as is (times 1).
    return session ? session->getStageCoinMultiplier() : 1;
}

// The x of the i-th of n places spread evenly across the visible width.
float prizeSpreadX(int i, int n)
{
    const CCRect visible = VisibleRect::getVisibleRect();
    // Dividing by n + 1 leaves equal gaps at both edges: with n = 3 over a width of 1024 from x 0,
    // the places are 256, 512 and 768.
    return visible.origin.x + visible.size.width * static_cast<float>(i) / static_cast<float>(n + 1);
}

} // namespace

CCSprite* StaticGameUIBase::picture(const char* name)
{
    const std::string resolved = PlaySessionServices::shared().resolveResourceName(name);
    // A frame with the resolved name is preferred; the name is loaded as an image file only when
    // the frame cache lacks it.
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(resolved.c_str())) {
        return CCSprite::spriteWithSpriteFrameName(resolved.c_str());
    }
    return CCSprite::spriteWithFile(resolved.c_str());
}

void StaticGameUIBase::popUpAmount(int amount, const CCPoint& point, CCNode* parent, int signZ, int numberZ)
{
    if (!parent) {
        return;
    }
    CCSprite* sign = picture("prizesign1.png");
    // Without a sign the size is zero, so the number sits at the point itself.
    CCSize signSize = sign ? sign->getContentSize() : CCSizeZero;
    if (sign) {
        sign->setPosition(point);
        parent->addChild(sign, signZ);
        risePrizePopUp(sign);
    }
    char text[16];
    // Sixteen bytes hold any int's digits, sign and terminator.
    std::snprintf(text, sizeof text, "%d", amount);
    const std::string digits = PlaySessionServices::shared().resolveResourceName("prizenum.png");
    if (CCLabelAtlas* number = CCLabelAtlas::labelWithString(
            text, digits.c_str(), prizeNumberCharWidth(), prizeNumberCharHeight(), '0')) {
        // The number starts half a sign right and half a sign below the point.
        number->setPosition(CCPoint(point.x + signSize.width / 2, point.y - signSize.height / 2));
        parent->addChild(number, numberZ);
        risePrizePopUp(number);
    }
}

void StaticGameUIBase::showPrizeNumber(int amount, const CCPoint& point, QNScene* scene)
{
    popUpAmount(amount * prizeStageMultiplier(scene), point, prizeMainLayer(scene), kPrizeSignZ, kPrizeNumberZ);
}

void StaticGameUIBase::showPrizeNumbers(int total, int n, QNScene* scene)
{
    const float y = VisibleRect::center().y;
    int remaining = total;
    for (int i = 1; i <= n; ++i) {
        // Each place takes what remains divided by the places left, so the parts sum to the total
        // and differ by at most one: total 10 over 3 gives 3, 3, 4. Unlike showPrizeNumber, no
        // stage multiplier applies here.
        const int shown = remaining / (n - i + 1);
        remaining -= shown;
        popUpAmount(shown, CCPoint(prizeSpreadX(i, n), y), prizeMainLayer(scene), kPrizeSignZ, kPrizeNumberZ);
    }
}

void StaticGameUIBase::launchCoin(int value, const CCPoint& point, const CCPoint& end, QNScene* scene, bool stopAnimation)
{
    // A null scene, or a pooled actor that is not a gold prize actor, launches nothing.
    auto* coin = scene ? dynamic_cast<GoldPrizeActorBase*>(takeActorFromPool("GoldPrizeActor")) : nullptr;
    if (!coin) {
        return;
    }
    const std::string trailName = PlaySessionServices::shared().resolveResourceName("goldlizi.plist");
    CCParticleSystemQuad* trail = CCParticleSystemQuad::particleWithFile(trailName.c_str());
    coin->setCoinValue(value);
    coin->setPosition(point);
    coin->setTrail(trail);
    coin->activate();
    if (stopAnimation && coin->getSprite()) {
        coin->getSprite()->setPlaying(false);
    }
    coin->setPath(point, end);
    // The coin still flies when the trail or the main layer is missing; only the trail is skipped.
    if (trail && prizeMainLayer(scene)) {
        trail->setPosition(point);
        prizeMainLayer(scene)->addChild(trail, kPrizeTrailZ);
    }
    // The scene is non-null here, since a coin is only taken when a scene is given.
    scene->addObject(coin);
}

void StaticGameUIBase::addGoldPrizeCoins(int total, int n, QNScene* scene)
{
    // Zero or negative n credits no coins and plays nothing.
    if (n < 1) {
        return;
    }
    const float y = VisibleRect::top().y / 2;
    const CCPoint bottom = VisibleRect::bottom();
    const CCPoint landing(bottom.x + kPrizeCoinLandingOffsetX, bottom.y);
    for (int i = 1; i <= n; ++i) {
        // Each coin carries total / n truncated (10 over 3 gives 3 each), while the session below
        // is credited the full total.
        launchCoin(total / n, CCPoint(prizeSpreadX(i, n), y), landing, scene, true);
    }
    PlaySession* session = PlaySession::of(scene);
    if (session) {
        session->addCatchCoins(total);
    }
    // A big total shows the banner instead of any sound; smaller totals pick the second sound from
    // the medium threshold up.
    if (total >= kBigCatchCoins) {
        FishServices::shared().showBigCatchBanner(kPrizeBannerPoint);
    } else {
        PlaySessionServices::shared().playSoundEffect(
            total >= kMediumCatchCoins ? "bgm_coin_02.mp3" : "bgm_coin_01.mp3");
    }
}
