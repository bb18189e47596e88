/*
 * Implements the chest round's big chest: the placement moves along a row of slots, the reward
 * preview, showing the picked reward and crediting it. showReward marks the chest pending, retains
 * it and keeps it in a file-wide list. It then builds an icon, an amount and a light in the
 * round's layer, plus a flying picture or, for gold, scheduled payout coins. The end of the flight
 * or the arrival of the last coin calls deleteBigChest, which pays, drops the nodes and
 * deactivates every big chest. deactivate and payRewardsInFlight also pay through payReward, which
 * acts once per shown reward.
 */
#include "game/actors/MaxChestActorBase.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "framework/pools/ActorPools.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/PlaySession.h"
#include "game/actors/GoldPrizeActorBase.h"
#include "game/actors/RewardEffectSheets.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AdsPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ui/DigitCellSizes.h"

using namespace engine2d;

namespace {

// Reward nodes in the chest round's layer carry this tag.
constexpr int kRewardNodeTag = 11;
// Where the last coin of a gold payout flies: the coin counter.
const CCPoint kCoinCounter(195, 0);

// The shown rewards not yet credited, each chest retained.
std::vector<MaxChestActorBase*>& pendingChests()
{
    // Each entry holds the retain taken in showReward; payReward removes the entry and gives that
    // retain back with autorelease.
    static std::vector<MaxChestActorBase*> chests;
    return chests;
}

// The phone value, or the tablet one.
CCPoint byDevice(const CCPoint& phone, const CCPoint& tablet) { return isPad() ? tablet : phone; }

CCPoint offsetFrom(const CCPoint& at, const CCPoint& offset)
{
    return CCPoint(at.x + offset.x, at.y + offset.y);
}

// A picture by resource name: a frame of a loaded sheet, or else an image
// file. Null when there is neither.
CCSprite* rewardSprite(const char* name)
{
    // The resolved name is tried as a frame of a sheet already in the frame cache first, so loaded
    // sheets win over loose image files.
    std::string resolved = PlaySessionServices::shared().resolveResourceName(name);
    if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(resolved.c_str())) {
        return CCSprite::spriteWithSpriteFrameName(resolved.c_str());
    }
    return CCSprite::spriteWithFile(resolved.c_str());
}

// "%d" of the amount in the prize digits; null without the digit image.
CCLabelAtlas* amountLabel(int amount)
{
    char text[16];
    // Sixteen characters hold any int: the widest, -2147483648, needs eleven plus the terminator.
    std::snprintf(text, sizeof text, "%d", amount);
    std::string digits = PlaySessionServices::shared().resolveResourceName("prizenum.png");
    // The atlas starts at the character '0', so each digit picks its own cell of the digit image.
    return CCLabelAtlas::labelWithString(
        text, digits.c_str(), prizeNumberCharWidth(), prizeNumberCharHeight(), '0');
}

// Frames of a loaded sheet run forever, delay seconds each.
void animateForever(CCSprite* sprite, const std::vector<std::string>& frameNames, float delay)
{
    CCArray* frames = CCArray::create();
    for (const std::string& name : frameNames) {
        if (CCSpriteFrame* frame
            = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str())) {
            frames->addObject(frame);
        }
    }
    // When none of the names is in the frame cache, no action runs and the sprite keeps the frame
    // it was made with.
    if (frames->count() == 0) {
        return;
    }
    sprite->runAction(
        CCRepeatForever::create(CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, delay))));
}

// The node is removed from its parent, its retained reference is released and the field is nulled,
// so calling this twice on the same field does nothing the second time.
void dropNode(CCNode*& node)
{
    if (!node) {
        return;
    }
    node->removeFromParentAndCleanup(true);
    node->release();
    node = nullptr;
}

struct Preview {
    const char* name;
    const char* icon;
    float iconScale;
    CCPoint labelOffsetPhone;
    CCPoint labelOffsetTablet;
};

// Each row is matched by name against the chest's reward name in initScoreNumber. It gives the
// preview icon, the icon's scale and the amount label's offset from the chest for phones and
// tablets.
const Preview kPreviews[] = {
    { "Gold", "jiangli_jiangpin_05.png", 0.8f, CCPoint(5, 55), CCPoint(10, 116) },
    { "Exp", "EXP.png", 1.0f, CCPoint(4, 58), CCPoint(6, 119) },
    { "Laser", "button_prop_Laser.png", 0.6f, CCPoint(8, 60), CCPoint(10, 122) },
    { "ToxicWeapon", "actor_bullet2_06.png", 1.3f, CCPoint(4, 54), CCPoint(8, 112) },
};

} // namespace

MaxChestActorBase::~MaxChestActorBase()
{
    // The destructor only releases the retained nodes; removing them from the layer is left to
    // removeRewardNodes.
    for (CCNode* node : { m_light, m_rewardIcon, m_amountLabel, m_flyer }) {
        if (node) {
            node->release();
        }
    }
    if (m_coinPlan) {
        m_coinPlan->release();
    }
}

void MaxChestActorBase::setLight(CCNode* light) { setRetained(m_light, light); }

void MaxChestActorBase::setRewardIcon(CCNode* icon) { setRetained(m_rewardIcon, icon); }

void MaxChestActorBase::setAmountLabel(CCNode* label) { setRetained(m_amountLabel, label); }

void MaxChestActorBase::setCoinPlan(CCDictionary* plan) { setRetained(m_coinPlan, plan); }

void MaxChestActorBase::setRewardName(const char* name)
{
    // The name is cut to kRewardNameCapacity characters: a 60-character name keeps its first 49.
    m_rewardName = name ? std::string(name).substr(0, kRewardNameCapacity) : std::string();
}

bool MaxChestActorBase::init(const std::string& definitionName)
{
    QNGameObject::init(definitionName);
    if (!initWithSprite("chest", "Item-Chest.png")) {
        return false;
    }
    setAnimationIndex(0);
    setGroup(ActorGroups::kMaxChest);
    return true;
}

void MaxChestActorBase::activate()
{
    BaseActor::activate();
    m_rewardAmount = 0;
    m_rewardName.clear();
    m_opened = false;
    m_rewardWeight = 0;
}

void MaxChestActorBase::deactivate()
{
    // Paying comes before the base deactivate, so a chest leaving play while its reward is still
    // in flight still credits it.
    payReward();
    removeRewardNodes();
    ChestActorBase::deactivate();
}

// Worked example: weights 3, 0 and 5 give drawn = {first, third} and a total of 8. For r = 5 the
// running sums are 3 (not above 5) and then 8, so the third chest wins; r from 0 to 2 picks the
// first.
MaxChestActorBase::Prize MaxChestActorBase::drawPrize(CCArray* chests)
{
    Prize prize;
    std::vector<MaxChestActorBase*> drawn;
    int total = 0;
    for (unsigned int i = 0; chests && i < chests->count(); ++i) {
        auto* chest = dynamic_cast<MaxChestActorBase*>(chests->objectAtIndex(i));
        if (chest && chest->getRewardWeight() > 0) {
            drawn.push_back(chest);
            total += chest->getRewardWeight();
        }
    }
    if (total <= 0) {
        return prize;
    }
    const int r = GameRandom::next() % total;
    int sum = 0;
    for (MaxChestActorBase* chest : drawn) {
        sum += chest->getRewardWeight();
        if (sum > r) {
            prize.amount = chest->getRewardAmount();
            prize.name = chest->getRewardName();
            break;
        }
    }
    return prize;
}

CCPoint MaxChestActorBase::slotPoint()
{
    // The row splits the visible width into sixths: with a width of 480, slot 0 stands at x 80 and
    // slot 4 at x 400, all at the gathering point's height.
    return CCPoint((m_slotIndex + 1) * VisibleRect::getVisibleRect().size.width / 6, gatherPoint().y);
}

void MaxChestActorBase::placeAtSlot() { setPosition(slotPoint()); }

void MaxChestActorBase::startShuffle() { PlaySessionServices::shared().startChestShuffle(); }

void MaxChestActorBase::flyToCentre()
{
    setPosition(gatherPoint());
    if (CCNode* node = getSpriteNode()) {
        // The sprite node moves out to the slot over 1 s; initScoreNumber builds the preview only
        // after it arrives.
        node->runAction(CCSequence::createWithTwoActions(CCMoveTo::create(1.0f, slotPoint()),
            CCCallFunc::create(this, callfunc_selector(MaxChestActorBase::initScoreNumber))));
    }
}

void MaxChestActorBase::flyToRewardSlot()
{
    CCNode* node = getSpriteNode();
    if (!node) {
        return;
    }
    CCFiniteTimeAction* gatherAndReturn = CCSequence::createWithTwoActions(
        CCMoveTo::create(1.0f, gatherPoint()), CCMoveTo::create(0.5f, slotPoint()));
    // Only the chest in slot 0 appends startShuffle, so the shuffle starts once per row, 1.5 s
    // after the moves begin.
    if (m_slotIndex == 0) {
        gatherAndReturn = CCSequence::createWithTwoActions(
            gatherAndReturn, CCCallFunc::create(this, callfunc_selector(MaxChestActorBase::startShuffle)));
    }
    node->runAction(gatherAndReturn);
}

void MaxChestActorBase::moveToWithCallback(const CCPoint& point, float duration)
{
    if (CCNode* node = getSpriteNode()) {
        node->runAction(CCSequence::createWithTwoActions(CCMoveTo::create(duration, point),
            CCCallFunc::create(this, callfunc_selector(MaxChestActorBase::placeAtSlot))));
    }
}

void MaxChestActorBase::initScoreNumber()
{
    // Only slot 0 asks for the go button, so the row adds it once.
    if (m_slotIndex == 0) {
        PlaySessionServices::shared().addGoButton();
    }
    CCNode* layer = PlaySessionServices::shared().chestGameLayer();
    const Preview* preview = nullptr;
    for (const Preview& candidate : kPreviews) {
        if (m_rewardName == candidate.name) {
            preview = &candidate;
        }
    }
    // A reward name outside kPreviews, or a missing layer, leaves the chest without a preview.
    if (!layer || !preview) {
        return;
    }
    CCPoint at = syncPosition();
    if (CCLabelAtlas* label = amountLabel(m_rewardAmount)) {
        label->setScale(0.5f);
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        // The preview nodes are not kept in the chest's fields; only this tag marks them in the
        // layer, so removeRewardNodes does not take them away.
        label->setTag(kRewardNodeTag);
        if (CCSprite* sign = rewardSprite("prizesign1.png")) {
            sign->setTag(kRewardNodeTag);
            sign->setPosition(byDevice(CCPoint(-8, 12), CCPoint(-16, 18)));
            label->addChild(sign);
        }
        label->setPosition(offsetFrom(at, byDevice(preview->labelOffsetPhone, preview->labelOffsetTablet)));
        // z-order 130 keeps the amount above the icon, which is added at the default order.
        layer->addChild(label, 130);
    }
    if (CCSprite* icon = rewardSprite(preview->icon)) {
        icon->setTag(kRewardNodeTag);
        icon->setPosition(offsetFrom(at, byDevice(CCPoint(10, 74.6f), CCPoint(18, 152))));
        icon->setScale(preview->iconScale);
        layer->addChild(icon);
    }
}

void MaxChestActorBase::showReward()
{
    // The flag keeps a repeated showReward from retaining or listing the chest twice; payReward
    // clears it.
    if (!m_rewardPending) {
        m_rewardPending = true;
        retain();
        pendingChests().push_back(this);
    }
    CCNode* layer = PlaySessionServices::shared().chestGameLayer();
    CCPoint at = syncPosition();
    setEffect(addBurst("kaibaoxiang02.plist"));
    // Without the round's layer or a picture to fly, the reward is
    // credited and the round closed at once.
    bool flying = false;
    if (m_rewardName == "Exp") {
        AdsPort::shared().logAdEvent(4);
        if (CCSprite* icon = layer ? rewardSprite("EXP.png") : nullptr) {
            icon->setPosition(offsetFrom(at, byDevice(CCPoint(2, 100), CCPoint(5, 200))));
            layer->addChild(icon);
            setRewardIcon(icon);
        }
        RewardEffectSheets::load("FlyingBook.plist");
        // The signed angle between the two vectors is in radians; it is turned into degrees for
        // the book's rotation below, and its sign chooses the order of the pages.
        float angle = ccpAngleSigned(offsetFrom(at, byDevice(CCPoint(2, 50), CCPoint(5, 100))),
            byDevice(CCPoint(325, 360), CCPoint(650, 720)));
        // The fb frames exist only because the FlyingBook sheet was loaded just above.
        CCSprite* book = layer ? CCSprite::spriteWithSpriteFrameName("fb0000.png") : nullptr;
        if (book) {
            book->setPosition(offsetFrom(at, byDevice(CCPoint(5, 90), CCPoint(5, 190))));
            book->setScale(1.0f);
            book->setRotation(angle * 180 / std::numbers::pi_v<float>);
            std::vector<std::string> pages;
            // This gives six frames, fb0000.png to fb0005.png; a non-negative angle runs them in
            // reverse, from fb0005.png down.
            for (int i = 0; i <= 5; ++i) {
                pages.push_back("fb000" + std::to_string(i) + ".png");
            }
            if (angle >= 0) {
                std::reverse(pages.begin(), pages.end());
            }
            animateForever(book, pages, 0.1f);
            CCPoint corner = VisibleRect::leftTop();
            flyToPlace(book, offsetFrom(corner, byDevice(CCPoint(20, -24), CCPoint(40, -45))), layer);
            flying = true;
        }
        if (CCLabelAtlas* label = layer ? amountLabel(m_rewardAmount) : nullptr) {
            label->setScale(0.6f);
            label->setPosition(offsetFrom(at, byDevice(CCPoint(-10, 70), CCPoint(-20, 140))));
            layer->addChild(label);
            setAmountLabel(label);
        }
    } else if (m_rewardName == "Gold") {
        AdsPort::shared().logAdEvent(3);
        PlaySessionServices::shared().showPrizeNumber(
            m_rewardAmount, offsetFrom(at, byDevice(CCPoint(2, 40), CCPoint(5, 80))));
        // Gold has no flying picture: the coin plan's last coin ends the reward when it leaves
        // play, which is why flying is set even though nothing is added to the layer here.
        startCoinPlan();
        flying = true;
    } else if (m_rewardName == "Laser" || m_rewardName == "ToxicWeapon") {
        const bool laser = m_rewardName == "Laser";
        const char* iconName = laser ? "button_prop_Laser.png" : "actor_bullet2_06.png";
        // place serves twice: as an offset from the chest for the icon and as the flyer's absolute
        // target.
        CCPoint place = laser ? byDevice(CCPoint(370, 50), CCPoint(780, 100))
                              : byDevice(CCPoint(355, 50), CCPoint(735, 27));
        AdsPort::shared().logAdEvent(laser ? 5 : 6);
        if (laser) {
            PlaySessionServices::shared().playSoundEffect("bgm_ach.ogg");
        }
        if (CCSprite* icon = layer ? rewardSprite(iconName) : nullptr) {
            icon->setPosition(offsetFrom(at, place));
            layer->addChild(icon);
            setRewardIcon(icon);
        }
        if (CCSprite* flyer = layer ? rewardSprite(iconName) : nullptr) {
            if (laser) {
                flyer->setScale(0.6f);
            }
            flyer->setPosition(at);
            flyToPlace(flyer, place, layer);
            flying = true;
        }
    }
    if (!flying) {
        deleteBigChest(nullptr);
        return;
    }
    // The light is built only for a reward still flying; the other paths have already returned
    // through deleteBigChest.
    RewardEffectSheets::load("BaoXiangLight.plist");
    if (CCSprite* light = layer ? CCSprite::spriteWithSpriteFrameName("boxlinght_01.png") : nullptr) {
        light->setPosition(offsetFrom(at, byDevice(CCPoint(10, 80), CCPoint(10, 160))));
        light->setScale(2.0f);
        animateForever(light,
            { "boxlinght_01.png", "boxlinght_02.png", "boxlinght_03.png", "boxlinght_04.png",
                "boxlinght_05.png" },
            0.2f);
        layer->addChild(light);
        setLight(light);
    }
}

void MaxChestActorBase::flyToPlace(CCSprite* flyer, const CCPoint& target, CCNode* layer)
{
    // CCCallFuncN passes the flyer itself, so deleteBigChest removes the arrived node from its
    // parent.
    flyer->runAction(CCSequence::createWithTwoActions(CCMoveTo::create(1.0f, target),
        CCCallFuncN::create(this, callfuncN_selector(MaxChestActorBase::deleteBigChest))));
    layer->addChild(flyer, 100);
    // Keeping the flyer retained lets removeRewardNodes drop it when the reward ends early, before
    // the move finishes.
    setRetained(m_flyer, static_cast<CCNode*>(flyer));
}

void MaxChestActorBase::startCoinPlan()
{
    PlaySession* session = PlaySession::current();
    PlayerActorBase* player = session ? session->getMainPlayer() : nullptr;
    // The highest money is raised to the current money before the chest's coins are credited in
    // payReward.
    if (player && player->money() > player->getHighestMoney()) {
        player->setHighestMoney(player->money());
    }
    AnalyticsPort::shared().addAnalyticsCoinsEarned(m_rewardAmount);
    // amount/100 + 2, capped at 3: an amount of 50 gives 2 batches, and any amount of 100 or more
    // gives 3.
    const int batches = std::min(m_rewardAmount / 100 + 2, 3);
    CCPoint at = syncPosition();
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (int batch = 0; batch < batches; ++batch) {
        CCDictionary* plan = CCDictionary::create();
        plan->setObject(CCString::create("0"), "perPoint");
        plan->setObject(CCString::createWithFormat("{%f,%f}", at.x, at.y), "position");
        plan->setObject(CCString::createWithFormat("{%f,%f}", kCoinCounter.x, kCoinCounter.y), "distpos");
        // Each batch replaces the stored plan; every batch's plan has the same content, so the
        // plan kept is the one the ticks read.
        setCoinPlan(plan);
        // Scheduling a callback again only renews it: one coin of each kind flies.
        if (batch == batches - 1) {
            // Both callbacks repeat every 0.5 s, and each one unschedules itself on its first
            // tick, so each fires once.
            scheduler->scheduleSelector(
                schedule_selector(MaxChestActorBase::payoutLastCoinTick), this, 0.5f, false);
        } else {
            scheduler->scheduleSelector(
                schedule_selector(MaxChestActorBase::payoutCoinTick), this, 0.5f, false);
        }
    }
}

void MaxChestActorBase::payoutCoinTick(float)
{
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(MaxChestActorBase::payoutCoinTick), this);
    addGoldPrizeCoin(m_coinPlan);
}

void MaxChestActorBase::payoutLastCoinTick(float)
{
    CCDirector::sharedDirector()->getScheduler()->unscheduleSelector(
        schedule_selector(MaxChestActorBase::payoutLastCoinTick), this);
    addGoldPrizeDel(m_coinPlan);
}

void MaxChestActorBase::addGoldPrizeCoin(CCDictionary* plan) { spawnPayoutCoin(plan, false); }

void MaxChestActorBase::addGoldPrizeDel(CCDictionary* plan) { spawnPayoutCoin(plan, true); }

void MaxChestActorBase::spawnPayoutCoin(CCDictionary* plan, bool last)
{
    PlaySessionServices::shared().playSoundEffect("bgm_coin_01.mp3");
    // The trail is made before the checks below; when a check fails, it is not attached to any
    // coin or scene.
    std::string trailName = PlaySessionServices::shared().resolveResourceName("goldlizi.plist");
    CCParticleSystemQuad* trail = CCParticleSystemQuad::particleWithFile(trailName.c_str());
    QNScene* scene = playScene();
    auto* coin = dynamic_cast<GoldPrizeActorBase*>(takeActorFromPool("GoldPrizeActor"));
    // Without a coin, the last coin cannot end the reward by leaving play, so it is ended here.
    if (!plan || !scene || !coin) {
        // No coin carries the payout home: it ends here.
        if (last) {
            deleteBigChest(nullptr);
        }
        return;
    }
    const int perPoint = plan->valueForKey("perPoint")->intValue();
    coin->setCoinValue(perPoint);
    if (PlaySession* session = PlaySession::current()) {
        // Integer division: a perPoint of 7 with a multiplier of 2 adds 3. The max keeps a
        // multiplier of 0 or less from dividing by zero; with the plans built above, perPoint is 0
        // and nothing is added.
        session->addCatchCoins(perPoint / std::max(1, session->getStageCoinMultiplier()));
    }
    coin->setPosition(CCPointFromString(plan->valueForKey("position")->getCString()));
    coin->setTrail(trail);
    coin->activate();
    coin->setPath(coin->getPosition(),
        last ? kCoinCounter : CCPointFromString(plan->valueForKey("distpos")->getCString()));
    // The flag makes the coin's own deactivate call deleteBigChest on every big chest once it
    // flies off screen.
    coin->setLastChestCoin(last);
    // The trail goes on the underlying engine scene at z-order 10, and the coin moves it along in
    // its update.
    if (trail && scene->getCCScene()) {
        trail->setPosition(coin->getPosition());
        scene->getCCScene()->addChild(trail, 10);
    }
    scene->addObject(coin);
}

void MaxChestActorBase::deleteBigChest(CCNode* node)
{
    // Taking the chests out of play may leave this one to its pool alone.
    retain();
    if (node) {
        node->removeFromParentAndCleanup(true);
    }
    payReward();
    removeRewardNodes();
    if (QNScene* scene = playScene()) {
        CCArray* chests = scene->objectsInGroup(ActorGroups::kMaxChest);
        for (unsigned int i = 0; i < chests->count(); ++i) {
            // Each chest's deactivate pays its own pending reward and drops its nodes, so the
            // whole row closes together.
            if (auto* chest = dynamic_cast<BaseActorBase*>(chests->objectAtIndex(i))) {
                chest->deactivate();
            }
        }
    }
    // This balances the retain above and may hand the chest back to its pool.
    release();
}

void MaxChestActorBase::removeRewardNodes()
{
    dropNode(m_amountLabel);
    dropNode(m_light);
    dropNode(m_rewardIcon);
    dropNode(m_flyer);
}

void MaxChestActorBase::payReward()
{
    // The guard makes every later call a no-op, whether it comes from deleteBigChest, deactivate
    // or payRewardsInFlight.
    if (!m_rewardPending) {
        return;
    }
    m_rewardPending = false;
    // A prize once shown is the main player's even when it lands after the
    // play session has gone (the scene pays the flights out as it ends).
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    if (m_rewardName == "Gold") {
        player->changeCoins(PlayerActorBase::CoinSource::Chest, m_rewardAmount);
    } else if (m_rewardName == "Exp") {
        player->addExperience(m_rewardAmount);
    } else if (m_rewardName == "Laser") {
        player->addLaserNum(m_rewardAmount);
    } else if (m_rewardName == "ToxicWeapon") {
        player->addToxicFog(m_rewardAmount);
    }
    std::vector<MaxChestActorBase*>& pending = pendingChests();
    // Erasing the chest here keeps payRewardsInFlight from paying it again.
    pending.erase(std::remove(pending.begin(), pending.end(), this), pending.end());
    // Callers go on using the chest until the frame ends.
    autorelease();
}

void MaxChestActorBase::payRewardsInFlight()
{
    // The list is copied because payReward erases each chest from it during the loop.
    std::vector<MaxChestActorBase*> pending = pendingChests();
    for (MaxChestActorBase* chest : pending) {
        chest->payReward();
        chest->removeRewardNodes();
    }
}
