/*
 * Runs a fish's life outside its movement: pool activation with chest hit points, limits on how
 * many fish the field admits, entry set-up, the catch roll and its payout, and the pictures and
 * sounds of a catch. A fish holds retained references to its attached effect nodes, its poison net
 * and its formation info. activate makes the effect array, and deactivate removes those nodes,
 * deactivates the net and ends with BaseActor::deactivate. rollCatch calls catchChance and then
 * capture, which credits the net's seat and starts the death animation. That animation's end
 * callback, onCaptureFinished, runs onDeathAnimationEnd and then deactivate.
 */
#include "game/fish/BaseFishActorBase.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/particle_nodes/CCParticleSystemQuad.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCAnimation.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/sprite_nodes/CCSpriteFrame.h"
#include "engine2d/sprite_nodes/CCSpriteFrameCache.h"
#include "engine2d/support/CCPointExtension.h"
#include "engine2d/support/InputLimits.h"
#include "framework/PlaySessionServices.h"
#include "framework/QNScene.h"
#include "framework/sprites/QNSprite.h"
#include "game/ActorGroups.h"
#include "game/GameRandom.h"
#include "game/PlaySession.h"
#include "game/actors/FishNetActorBase.h"
#include "game/effects/FrameAnimation.h"
#include "game/fish/FishServices.h"
#include "game/player/MoneyBands.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/AnalyticsPort.h"
#include "game/settings/GameSetting.h"
#include "game/ui/DigitCellSizes.h"

using namespace engine2d;

namespace {

// The seats of the two-player scene.
constexpr int kFightSeatOne = 0;
// Seat two's shields and pop-ups turn 270 degrees and seat one's turn 90, so each faces its own
// side of the table.
constexpr int kFightSeatTwo = 1;
// Catch chances are in ten-thousandths.
constexpr int kChanceScale = 10000;
// The roll counter makes the first rolls of a player certain: below this
// count, the first two and every odd one.
constexpr int kFriendlyRolls = 12;
// The catch chance's cannon column of the level-10 net.
constexpr int kLevelTenColumn = 6;
// The stage whose coin multiplier is 2 weighs catches by its stage factor.
constexpr int kDoubleCoinStage = 2;
// Levels at which a level-up is reported to analytics.
constexpr int kReportedLevels[] = { 3, 5, 8, 12, 17 };

// Every call reaches the one shared FishServices instance; the fish keeps no pointer of its own.
FishServices& services() { return FishServices::shared(); }

// The field was full at the last admission: reported once.
bool s_fieldFullReported = false;

// The value at an index of a per-kind or per-column list; the fallback,
// after one line, when the data has no such entry.
template <class T> T entryAt(const std::vector<T>& list, int index, T fallback, const char* what)
{
    // The sign test comes before the size_t cast, so a negative index such as the unset hit part
    // -1 takes the fallback instead of wrapping to a huge index.
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        return list[index];
    }
    // Each miss reports again; unlike the field-full report, nothing limits this to once.
    report("%s has no entry %d", what, index);
    return fallback;
}

// The frame-cache frame of a name, or null.
CCSpriteFrame* frameNamed(const std::string& name)
{
    return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}

// Removing with cleanup also stops the node's running actions and scheduled selectors.
void removeNode(CCNode* node) { node->removeFromParentAndCleanup(true); }

// A particle effect of the bundle, or null when it cannot be read.
CCParticleSystemQuad* particleNamed(const char* name)
{
    // The name goes through the session's resource resolution before the particle file is read.
    return CCParticleSystemQuad::particleWithFile(
        PlaySessionServices::shared().resolveResourceName(name).c_str());
}

// "Level{n}Reached Screen", once plain and once with the player's figures,
// at the levels that analytics follows.
void reportLevelReached(PlayerActorBase* player)
{
    const int level = player->getLevel();
    bool reported = false;
    // A membership test of kReportedLevels: a level of 4, for example, matches nothing and returns
    // before any event is logged.
    for (int each : kReportedLevels) {
        reported = reported || each == level;
    }
    if (!reported) {
        return;
    }
    char name[48];
    std::snprintf(name, sizeof name, "Level{%d}Reached Screen", level);
    AnalyticsPort& out = AnalyticsPort::shared();
    // The first event carries no parameters; the second uses the same name and adds the player's
    // figures.
    out.logEvent(name, {});
    const int gained = player->getCreditedCoins();
    const int consumed = player->getTotalConsume();
    char ratio[48];
    // The zero test keeps a player who has consumed nothing from dividing by zero; that ratio is
    // then logged as "0.000000".
    std::snprintf(ratio, sizeof ratio, "%f", consumed == 0 ? 0.0 : static_cast<double>(gained / consumed));
    out.logEvent(name,
        { { "playerLevel", std::to_string(level) },
            { "playerCurMoney", std::to_string(moneyBand(player->money().intValue())) },
            { "hightestPlayerMoney", std::to_string(highestMoneyBand(player->getHighestMoney())) },
            { "playerGemNum", std::to_string(player->gems().intValue()) },
            { "GainMoneyEx", std::to_string(gained) }, { "TotalConsume", std::to_string(consumed) },
            { "GainMoneyEx/TotalConsume", ratio } });
}

} // namespace

BaseFishActorBase::~BaseFishActorBase()
{
    // deactivate already clears the net and the effect array, so after it only the formation info
    // is still held here; null entries are skipped.
    for (CCObject* object :
        { static_cast<CCObject*>(m_poisonNet), m_formationInfo, static_cast<CCObject*>(m_attachedEffects) }) {
        if (object) {
            object->release();
        }
    }
}

bool BaseFishActorBase::init(const std::string& definitionName) { return QNGameObject::init(definitionName); }

bool BaseFishActorBase::initWithName(const std::string& spriteName, const std::string& sheet)
{
    if (!initWithSprite(spriteName, sheet)) {
        return false;
    }
    setGroup(ActorGroups::kFish);
    // These are pool-time defaults set once, and activate resets the per-use state. A hit part of
    // -1 is outside every part list, so catchChance's part factor is 0 until a hit part is set.
    m_sizeClass = kSmall;
    m_movement.speed = 100.0f;
    m_hitPart = -1;
    m_scared = 0;
    m_hitPoints = 0;
    m_intPropertyC = 0;
    return true;
}

void BaseFishActorBase::setFormationInfo(CCObject* info) { setRetained(m_formationInfo, info); }

bool BaseFishActorBase::inTrackMode()
{
    PlaySession* session = PlaySession::current();
    PlayerActorBase* player = session ? session->getMainPlayer() : nullptr;
    // A missing session or main player gives false, and startMoving then takes the side entry.
    return player && player->isFormationPhase() && player->isNewPathMode();
}

CCNode* BaseFishActorBase::effectLayer()
{
    // The services' lower layer comes first; otherwise the main layer of the fish's scene is used,
    // or of the current scene when the fish is not yet in one.
    if (CCNode* layer = services().lowerLayer()) {
        return layer;
    }
    QNScene* scene = getScene() ? getScene() : getCurrentScene();
    return scene ? scene->getMainLayer() : nullptr;
}

void BaseFishActorBase::activate()
{
    // A fresh retained array replaces any that is still held from the last use.
    setRetained(m_attachedEffects, CCArray::create());
    BaseActor::activate();
    m_scared = 0;
    m_scareTime = 0;
    m_movement.speedFactor = kCalmSpeedFactor;
    m_ownerSeat = kMainSeat;
    setRetained(m_poisonNet, static_cast<FishNetActorBase*>(nullptr));
    const ChestRewardTable& chests = GameSetting::sharedGameSetting()->chestRewardTable;
    m_hitPoints = 0;
    // The chest variant indexes the chest reward table. Out of range, the hit points stay 0, and
    // the miss is reported only when the table is not empty.
    if (m_chestVariant >= 0 && static_cast<std::size_t>(m_chestVariant) < chests.size()) {
        m_hitPoints = chests[m_chestVariant].maximum;
    } else if (!chests.empty()) {
        report("the chest-fish table has no entry %d", m_chestVariant);
    }
    m_driftAngle = 0;
    m_driftRadius = 0;
    m_drifting = false;
    // A pooled fish may come back with the end callback of its last death.
    if (m_sprite) {
        m_sprite->setAnimationEndCallback(nullptr, nullptr);
    }
}

unsigned int BaseFishActorBase::admitToPlay(QNScene* scene, unsigned int asked)
{
    // Without a scene there is no fish count, so the whole limit counts as room.
    CCArray* fish = scene ? scene->objectsInGroup(ActorGroups::kFish) : nullptr;
    const size_t inPlay = fish ? fish->count() : 0;
    const size_t room = inPlay < InputLimits::kMaxFishInPlay ? InputLimits::kMaxFishInPlay - inPlay : 0;
    // Example: with 3 places left, asking for 5 reports once and returns 3. A later request that
    // fits clears the flag, so the next shortage is reported again.
    if (asked <= room) {
        s_fieldFullReported = false;
        return asked;
    }
    if (!s_fieldFullReported) {
        report("the field holds %zu fish; no more are put in play until some leave",
            InputLimits::kMaxFishInPlay);
        s_fieldFullReported = true;
    }
    return static_cast<unsigned int>(room);
}

void BaseFishActorBase::startMoving()
{
    if (inTrackMode()) {
        setupEntry();
    } else {
        setupEntryFromSide();
    }
}

void BaseFishActorBase::deactivate()
{
    // Leaving the scene may drop the last reference but the pool's.
    retain();
    if (m_attachedEffects) {
        for (unsigned int i = 0; i < m_attachedEffects->count(); ++i) {
            removeNode(static_cast<CCNode*>(m_attachedEffects->objectAtIndex(i)));
        }
        // The nodes leave their layer first, and only then is the array released.
        setRetained(m_attachedEffects, static_cast<CCArray*>(nullptr));
    }
    services().fishLeftPlay(this);
    if (m_poisonNet) {
        FishNetActorBase* net = m_poisonNet;
        // The member is cleared before the net's own deactivate runs, so anything that happens
        // during it sees this fish without a poison net. The release then drops the fish's
        // reference to the net.
        m_poisonNet = nullptr;
        net->deactivate();
        net->release();
    }
    if (m_sprite) {
        m_sprite->setAnimationEndCallback(nullptr, nullptr);
    }
    // Unscheduling stops selectors still aimed at this fish, so none of them fire while it waits
    // in the pool.
    CCDirector::sharedDirector()->getScheduler()->unscheduleAllSelectorsForTarget(this);
    BaseActor::deactivate();
    // Balances the retain at the top, after the base deactivate has finished.
    release();
}

void BaseFishActorBase::update(float dt)
{
    // Only the track step runs here, and only while the fish is alive, so a caught fish stays in
    // place through its death animation.
    if (m_alive) {
        m_movement.trackStep(dt);
    }
}

void BaseFishActorBase::attachEffect(CCNode* node)
{
    if (!node) {
        return;
    }
    if (!m_attachedEffects) {
        setRetained(m_attachedEffects, CCArray::create());
    }
    // The node is kept in the array even when no layer exists, so deactivate still removes it.
    m_attachedEffects->addObject(node);
    if (CCNode* layer = effectLayer()) {
        layer->addChild(node);
    }
}

void BaseFishActorBase::followAttachedEffects()
{
    const CCPoint at = getPosition();
    if (m_poisonNet) {
        m_poisonNet->setPosition(at);
    }
    if (!m_attachedEffects) {
        return;
    }
    for (unsigned int i = 0; i < m_attachedEffects->count(); ++i) {
        // Each node takes the fish's position exactly, with no offset.
        static_cast<CCNode*>(m_attachedEffects->objectAtIndex(i))->setPosition(at);
    }
}

void BaseFishActorBase::applyTrackConfig(CCDictionary* path)
{
    // A "Radius" entry that is not an array is treated as absent.
    m_movement.setRadiusList(path ? dynamic_cast<CCArray*>(path->objectForKey("Radius")) : nullptr);
    auto text = [path](const char* key) {
        return path ? dynamic_cast<CCString*>(path->objectForKey(key)) : nullptr;
    };
    CCString* speed = text("speed");
    m_movement.speed = speed ? speed->floatValue() : 0;
    CCString* pattern = text("MoveDict");
    m_movement.swimPattern = pattern ? pattern->intValue() : kSwimStraight;
    CCString* upper = text("onTheRrc");
    // Any text except exactly "0" counts as true, so "00" and "false" both choose the upper half.
    m_movement.upperHalf = upper && std::string(upper->getCString()) != "0";
    CCString* angle = text("Angle");
    m_movement.straightAngle = angle ? angle->floatValue() : kNoAngle;
}

CCPoint BaseFishActorBase::radiusAt(int index) { return m_movement.radiusAt(index); }

void BaseFishActorBase::prepareEntry()
{
    GameSetting* settings = GameSetting::sharedGameSetting();
    // When the kind index has no entry in the settings lists, the current score and expectation
    // are kept.
    m_score = entryAt(settings->fishScore, m_kindIndex, m_score, "the fish-score list");
    m_expectation
        = entryAt(settings->getFishExpectation(), m_kindIndex, m_expectation, "the expectation list");
    m_movement.arcAngle = 180;
    m_movement.upperArcAngle = 0;
    m_movement.lowerArcAngle = 360;
    m_movement.laps = 0;
    m_movement.speedFactor = kCalmSpeedFactor;
}

void BaseFishActorBase::headAwayFromTarget()
{
    // The shift keeps the vector from vanishing when the fish stands on its target.
    const CCPoint target = m_movement.targetPoint;
    const CCPoint away
        = ccpNormalize(CCPoint(getPosition().x - (target.x + 0.1f), getPosition().y - (target.y + 0.1f)));
    // atan2 takes x first, so the angle is measured from the positive y axis toward x: a fish
    // straight right of its target gets 90, and one straight above it gets 0.
    m_movement.headingAngle = std::atan2(away.x, away.y) * 180 / std::numbers::pi_v<float>;
    m_movement.leaving = false;
}

void BaseFishActorBase::setupEntry()
{
    prepareEntry();
    headAwayFromTarget();
}

void BaseFishActorBase::setupEntryFromSide()
{
    prepareEntry();
    m_movement.radiusIndex = 0;
    const float reach = radiusAt(0).x;
    // The orbit centre sits one first-radius x to the side the fish heads. At x 100 with a reach
    // of 50, heading right puts the centre at 150 and heading left at 50.
    m_movement.orbitCentre
        = CCPoint(getPosition().x + (m_movement.headingRight ? reach : -reach), getPosition().y);
    headAwayFromTarget();
}

int BaseFishActorBase::catchChance(FishNetActorBase* net)
{
    PlaySession* session = PlaySession::current();
    if (!session) {
        return 0;
    }
    GameSettingBase* g = GameSetting::sharedGameSetting();
    PlayerActorBase* player = session->getMainPlayer();
    // Each factor is a percentage applied by multiplying and dividing by 100. Example: base 1000,
    // power 80 and energy 100 give 1000*80/100 = 800, and factors A, C, kind and part of 100 each
    // leave it at 800.
    int base = entryAt(g->fishBaseValue, m_kindIndex, 0, "the catch base values");
    if (m_chestFish) {
        base = static_cast<int>(base * m_chestCatchFactor);
    }
    const int level = net->getLevel();
    // Level n uses column n-1, and level 10 uses the fixed level-ten column. A level of 0 gives
    // column -1, so every column factor falls back to 0.
    const int c = level == 10 ? kLevelTenColumn : level - 1;
    const int power = entryAt(g->levelPercentB, c, 0, "the net powers");
    const std::vector<int> parts
        = entryAt(g->kindPartPercent, m_kindIndex, std::vector<int>(), "the part factors");
    // The power-energy product is truncated to int before the base multiplies it: power 75 at
    // energy 50 gives 37, not 37.5.
    float m = static_cast<float>(base * static_cast<int>(power * net->getEnergy() / 100)) / 100;
    m = m * entryAt(g->levelPercentA, c, 0, "the first cannon factors") / 100;
    m = m * entryAt(g->levelPercentC, c, 0, "the second cannon factors") / 100;
    m = m * entryAt(g->kindPercent, m_kindIndex, 0, "the kind factors") / 100;
    m = m * entryAt(parts, m_hitPart, 0, "the part factors of the kind") / 100;
    const int money = player->money().intValue();
    if (session->getStageCoinMultiplier() == kDoubleCoinStage) {
        const std::vector<int> stage
            = entryAt(g->levelKindPercent, c, std::vector<int>(), "the stage factors");
        m = m * entryAt(stage, m_kindIndex, 0, "the stage factors of the column") / 100;
        // The stage factor applies only in the double-coin stage, and money then scales the
        // chance. Money of 0 gives 1.1, 32 gives 1.1 - 2/15 ≈ 0.967, and anything above 100000
        // gives 0.7.
        m *= money <= 100000 ? 1.1f - std::pow(static_cast<float>(money), 0.2f) / 15 : 0.7f;
    }
    // Enhanced nets skip the level and difficulty factors and the roll counter. Only the net scale
    // applies, and the multiply and divide by kChanceScale cancel up to float rounding.
    if (net->getNetType() == FishNetActorBase::kEnhancedNet) {
        return static_cast<int>(m * (net->getNetScale() * kChanceScale) / kChanceScale);
    }
    float u = m * (g->getLevelFactor() * kChanceScale) / kChanceScale;
    // Players holding less than 30 money get 1.2 in place of the difficulty factor.
    u *= money < 30 ? 1.2f : g->getDifficultyFactor();
    const int count = g->getCatchCounter() + 1;
    g->setCatchCounter(count);
    // The counter is kept in the settings, so it carries across fish. Counts 1, 2, 3, 5, 7, 9 and
    // 11 use the full 10000 times the net scale. Counts 4, 6, 8 and 10, and every count from 12
    // on, use the computed chance.
    const float chance = count < kFriendlyRolls && (count <= 2 || count % 2 == 1) ? kChanceScale : u;
    return static_cast<int>(chance * net->getNetScale());
}

bool BaseFishActorBase::rollCatch(FishNetActorBase* net)
{
    // The draw is taken before the puffer test, so a draw is used up even when the fish cannot be
    // caught.
    const int r = GameRandom::next();
    // An inflated puffer cannot be caught.
    if (kindId() == 6 && m_scared) {
        return false;
    }
    // catchChance runs on every roll past the puffer test and advances the roll counter, even when
    // negative hit points would capture the fish anyway.
    if (r % kChanceScale < catchChance(net) || m_hitPoints < 0) {
        capture(net);
        return true;
    }
    return false;
}

void BaseFishActorBase::capture(FishNetActorBase* net)
{
    setAnimationIndex(kDeathAnimation);
    m_ownerSeat = net->getSeat();
    const char* name = definitionName().c_str();
    PlaySession* session = PlaySession::current();
    // Only the main seat with the tutorial played earns score, level-up, the shark check and catch
    // tallies. The two-player seats get score and catch counts, and any other seat gets only the
    // death.
    if (session && m_ownerSeat == kMainSeat) {
        PlayerActorBase* player = session->getMainPlayer();
        if (player->getTutorialPlayed()) {
            if (m_chestFish) {
                showChestBurst();
            }
            player->addCatchScore(m_score, 0, 1, 1);
            if (player->isLevelUpReached()) {
                // One level is added per capture.
                player->setLevel(player->getLevel() + 1);
                reportLevelReached(player);
                services().showLevelUpPrompt();
            }
            noteSharkCatch(player);
            player->addCatchedFish(name);
        }
    } else if (session && (m_ownerSeat == kFightSeatOne || m_ownerSeat == kFightSeatTwo)) {
        PlayerActorBase* player = session->getSeatPlayer(m_ownerSeat);
        player->addCatchScore(m_score, 1, 1, 0);
        player->countCatchedFish(name);
    }
    if (m_sprite) {
        // The end callback links the end of the death animation to onCaptureFinished, which
        // deactivates the fish. activate and deactivate both clear this callback.
        m_sprite->setAnimationEndCallback(callfunc_selector(BaseFishActorBase::onCaptureFinished), this);
    }
    // Clearing m_alive stops update's track step.
    m_alive = false;
}

// The same death as capture but without scoring. The seat is still stored, because the shield and
// pop-ups orient by it.
void BaseFishActorBase::die(int seat)
{
    setAnimationIndex(kDeathAnimation);
    m_ownerSeat = seat;
    if (m_sprite) {
        m_sprite->setAnimationEndCallback(callfunc_selector(BaseFishActorBase::onCaptureFinished), this);
    }
    m_alive = false;
}

void BaseFishActorBase::noteSharkCatch(PlayerActorBase* player)
{
    // kindId is 0 in the base class, so only a kind that returns 1 reaches this.
    if (kindId() == 1) {
        player->setSpecialCatch(true);
        player->reportAchievements();
    }
}

CCNode* BaseFishActorBase::mainLayer()
{
    QNScene* scene = getScene() ? getScene() : getCurrentScene();
    return scene ? scene->getMainLayer() : nullptr;
}

void BaseFishActorBase::showChestBurst()
{
    CCNode* layer = mainLayer();
    if (CCParticleSystemQuad* burst = particleNamed("bianbaoxiangl03.plist"); burst && layer) {
        burst->setPosition(getPosition());
        layer->addChild(burst);
    }
    // The chest origin is recorded even when the particle or the layer is missing.
    services().setChestOrigin(m_chestVariant, getPosition());
}

void BaseFishActorBase::removeWhenDone(CCNode* node) { removeNode(node); }

void BaseFishActorBase::poisonFish()
{
    // A second poisoning while the net is still held does nothing, so a fish carries at most one
    // poison effect and one net.
    if (m_poisonNet) {
        return;
    }
    attachEffect(particleNamed("lizi_fish_zhongdu.plist"));
    setRetained(m_poisonNet, services().spawnPoisonNet(getPosition()));
}

void BaseFishActorBase::showGoldShield(const CCPoint& at, int value, int seat)
{
    // The sheet is added on every call, before the numbered frames for this value are collected.
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        PlaySessionServices::shared().resolveResourceName("jindun.plist").c_str());
    CCArray* frames = numberedFrames("jindun_" + std::to_string(value) + "_0%d.png", 1, 4);
    CCNode* layer = mainLayer();
    if (frames->count() == 0 || !layer) {
        return;
    }
    CCSprite* shield = CCSprite::spriteWithSpriteFrame(static_cast<CCSpriteFrame*>(frames->objectAtIndex(0)));
    shield->setPosition(at);
    // The main seat shows the shield upright, seat two turns it 270 degrees, and any other seat
    // turns it 90.
    shield->setRotation(seat == kMainSeat ? 0 : (seat == kFightSeatTwo ? 270 : 90));
    layer->addChild(shield);
    // The animation loops three times at 0.1 s a frame, and then removeWhenDone removes the
    // shield.
    shield->runAction(CCSequence::createWithTwoActions(
        CCRepeat::create(CCAnimate::create(CCAnimation::animationWithSpriteFrames(frames, 0.1f)), 3),
        CCCallFuncN::create(this, callfuncN_selector(BaseFishActorBase::removeWhenDone))));
}

void BaseFishActorBase::playCatchEffect()
{
    // No coin sounds under the pause menu.
    const bool sound = services().gameControllerMark() != 3;
    const CCPoint at = getPosition();
    // Scores of 80 and above only show the banner, and only while the session is shown; they get
    // no sound and no shield.
    if (m_score >= 80) {
        PlaySession* session = PlaySession::current();
        if (session && session->isShown()) {
            services().showBigCatchBanner(at);
        }
        return;
    }
    if (sound) {
        PlaySessionServices::shared().playSoundEffect(m_score >= 20 ? "bgm_coin_02.mp3" : "bgm_coin_01.mp3");
    }
    if (m_score >= 40) {
        // The shield value is the highest step at or below the score: 45 gives 40, 55 gives 50 and
        // 79 gives 60.
        showGoldShield(at, m_score >= 60 ? 60 : (m_score >= 50 ? 50 : 40), m_ownerSeat);
    }
}

void BaseFishActorBase::showScorePopup(const CCPoint& at)
{
    CCNode* layer = mainLayer();
    if (m_score < 1 || !layer) {
        return;
    }
    PlaySession* session = PlaySession::current();
    char text[24];
    // The figure is the score times the stage coin multiplier, or times 1 without a session: a
    // score of 15 in a double-coin stage shows 30.
    std::snprintf(text, sizeof text, "%d", m_score * (session ? session->getStageCoinMultiplier() : 1));
    const std::string digits = PlaySessionServices::shared().resolveResourceName("prizenum.png");
    CCLabelAtlas* label = CCLabelAtlas::labelWithString(
        text, digits.c_str(), prizeNumberCharWidth(), prizeNumberCharHeight(), '0');
    const std::string signName = PlaySessionServices::shared().resolveResourceName("prizesign1.png");
    // The sign comes from the frame cache when the resolved name is a cached frame, and from a
    // file otherwise.
    CCSprite* sign = frameNamed(signName) ? CCSprite::spriteWithSpriteFrameName(signName.c_str())
                                          : CCSprite::spriteWithFile(signName.c_str());
    if (!label || !sign) {
        return;
    }
    const float w = sign->getContentSize().width;
    const float h = sign->getContentSize().height;
    CCPoint labelOffset(w / 2, -h / 2);
    CCPoint move(0, 48);
    // The two-player seats turn both nodes toward their side and float the pop-up sideways by 48
    // instead of upward.
    if (m_ownerSeat == kFightSeatOne) {
        sign->setRotation(90);
        label->setRotation(90);
        move = CCPoint(48, 0);
        labelOffset = CCPoint(-w / 2, -h / 2);
    } else if (m_ownerSeat == kFightSeatTwo) {
        sign->setRotation(270);
        label->setRotation(270);
        move = CCPoint(-48, 0);
        labelOffset = CCPoint(h / 2, w / 2);
    } else if (m_ownerSeat == 2 || m_ownerSeat == 3) {
        sign->setRotation(90);
    }
    sign->setPosition(at);
    label->setPosition(CCPoint(at.x + labelOffset.x, at.y + labelOffset.y));
    layer->addChild(sign, 120);
    layer->addChild(label, 130);
    for (CCNode* node : { static_cast<CCNode*>(sign), static_cast<CCNode*>(label) }) {
        // Each node gets its own action objects. Fade-in, hold and fade-out take 0.35 s each,
        // matching the 1.05 s move, and then each node removes itself.
        CCFiniteTimeAction* fade = CCSequence::createWithTwoActions(
            CCSequence::createWithTwoActions(CCFadeIn::create(0.35f), CCDelayTime::create(0.35f)),
            CCFadeOut::create(0.35f));
        node->runAction(CCSequence::createWithTwoActions(
            CCSpawn::createWithTwoActions(fade, CCMoveBy::create(1.05f, move)),
            CCCallFuncN::create(this, callfuncN_selector(BaseFishActorBase::removeWhenDone))));
    }
}

void BaseFishActorBase::openNetAt(const CCPoint& at, int level, int seat, int shellKind, double fireStamp)
{
    // The catch tag keeps the stamp as a full double, while the net receives it narrowed to float.
    m_catchTag = fireStamp;
    openNet(at, level, seat, shellKind, static_cast<float>(fireStamp));
}

void BaseFishActorBase::openPlainNetAt(const CCPoint& at, int level, int shellKind)
{
    // A plain net belongs to the main seat and carries a zero fire stamp.
    openNet(at, level, kMainSeat, shellKind, 0);
}

void BaseFishActorBase::openNet(const CCPoint& at, int level, int seat, int shellKind, float fireStamp)
{
    // If the factory returns no net, the call ends there. Otherwise the particle is handed to the
    // net and placed on the effect layer at depth 2, and the net joins the fish's scene or the
    // current one.
    FishNetActorBase* net = services().createFishNet(at, level, shellKind, seat, 1, 0);
    if (!net) {
        return;
    }
    if (CCNode* particle = services().createNetParticle(net)) {
        net->setEffect(particle);
        particle->setPosition(at);
        if (CCNode* layer = effectLayer()) {
            layer->addChild(particle, 2);
        }
    }
    net->setFireStamp(fireStamp);
    if (QNScene* scene = getScene() ? getScene() : getCurrentScene()) {
        scene->addObject(net);
    }
}

void BaseFishActorBase::startDrift(const CCPoint& centre)
{
    m_driftCentre = centre;
    // A fish that is already drifting only moves its centre; the radius and angle are taken once,
    // when the drift starts.
    if (m_drifting) {
        return;
    }
    m_drifting = true;
    const CCPoint at = getPosition();
    m_driftRadius = ccpDistance(centre, at);
    // The angle is in radians, shifted into the range from 0 to 2pi. A fish left of the centre at
    // the same height gets pi, one right of it gets 2pi, one straight below gets 3pi/2, and one
    // straight above gets pi/2.
    if (at.x == centre.x) {
        m_driftAngle = centre.y > at.y ? 3 * std::numbers::pi_v<float> / 2 : std::numbers::pi_v<float> / 2;
    } else {
        m_driftAngle = std::atan((at.y - centre.y) / (at.x - centre.x))
            + (at.x < centre.x ? std::numbers::pi_v<float> : 2 * std::numbers::pi_v<float>);
    }
}

void BaseFishActorBase::resetAnimation() { setAnimationIndex(kSwimAnimation); }

void BaseFishActorBase::onCaptureFinished()
{
    // The kind's hook runs first, and then deactivate returns the fish to the pool.
    onDeathAnimationEnd();
    deactivate();
}
