/*
 * Runs the special-fish countdown as one shared object that the scheduler calls once a second.
 * startForScene picks the kind from the stage, loads that kind's counters from the settings store
 * and schedules tick. tick goes from waiting to counting through activate, then to due; from due
 * it spawns a group through spawnGroup and goes back to waiting. activate starts a new day's
 * counters when the date has moved on, and takes the countdown length from kIntervals by the day's
 * count. The settings keys follow m_kind, so the kind is set before loadCounters runs. stop saves
 * the remaining time, unschedules tick and lets the layer and clock go.
 */
#include "game/fish/SpecialFishManage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine2d/CCDirector.h"
#include "engine2d/CCScheduler.h"
#include "engine2d/actions/CCActionEase.h"
#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/actions/CCActionInterval.h"
#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/label_nodes/CCLabelAtlas.h"
#include "engine2d/layers_scenes_transitions_nodes/CCScene.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/VisibleRect.h"
#include "framework/QNScene.h"
#include "game/GameRandom.h"
#include "game/PlaySession.h"
#include "game/fish/BaseFishActorBase.h"
#include "game/fish/DropItemRegisterLayer.h"
#include "game/fish/FishGroup.h"
#include "game/fish/GoldenTroutActor.h"
#include "game/fish/JadePerchActor.h"
#include "game/fish/TrackDataReader.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"
#include "game/settings/TodayDate.h"
#include "game/ui/HelpClockSprite.h"
#include "game/ui/StaticGameUIBase.h"

using namespace engine2d;
using namespace TrackDataReader;

namespace {

// Each tick takes one second off the countdown, so the remaining time is counted in seconds.
constexpr float kSpecialFishTickSeconds = 1.0f;
constexpr float kClockPulseScale = 1.3f;
constexpr float kClockPulseSeconds = 0.2f;
constexpr float kClockPulseRate = 2.0f;
constexpr float kSpecialFishHintFadeSeconds = 1.0f;
// The hint's clock waits 2 s, then fades in and flies for 1.2 s; tick does nothing until it lands.
constexpr float kClockFlightDelay = 2.0f;
constexpr float kClockFlightSeconds = 1.2f;
constexpr float kClockHintScale = 3.0f;

// The minutes figure's offset from the hint's centre by language (0 the
// others, 1 and 2 Chinese, 3 Japanese): gem fish and golden trout, phone
// and tablet.
struct SpecialFishHintOffset {
    float gemPhone, gemPad, troutPhone, troutPad;
};
// Indexed by the cached language clamped to 0 to 3, so a value outside that range reads row 0 or
// row 3.
const SpecialFishHintOffset kSpecialFishHintOffsets[4]
    = { { 111, 220, 125, 245 }, { 29, 58, 29, 58 }, { 29, 58, 29, 58 }, { 59, 122, 63, 122 } };

// The hint's pieces take themselves off the screen when their fade ends.
class SpecialFishHintRemover : public CCObject {
public:
    // Cleanup true also stops the node's actions as it leaves its parent.
    void removeNode(CCNode* node) { node->removeFromParentAndCleanup(true); }
};

// One static target serves every hint piece: CCCallFuncN needs a CCObject target, and a static one
// outlives any fade still running.
SpecialFishHintRemover& specialFishHintRemover()
{
    static SpecialFishHintRemover target;
    return target;
}

// Opacity 0, a 1 s fade in, a 1 s hold, a 1 s fade out, then removal, so each hint piece stays 3
// s.
void fadeSpecialFishHint(CCNode* node)
{
    // Nodes without opacity skip the reset and only run the fades.
    if (auto* colour = dynamic_cast<CCRGBAProtocol*>(node)) {
        colour->setOpacity(0);
    }
    CCFiniteTimeAction* fades = CCSequence::create(CCFadeIn::create(kSpecialFishHintFadeSeconds),
        CCDelayTime::create(kSpecialFishHintFadeSeconds), CCFadeOut::create(kSpecialFishHintFadeSeconds), nullptr);
    // CCSequence::create makes an interval action, so the cast for CCEaseInOut holds.
    node->runAction(CCSequence::createWithTwoActions(
        CCEaseInOut::create(static_cast<CCActionInterval*>(fades), 1.0f),
        CCCallFuncN::create(&specialFishHintRemover(), callfuncN_selector(SpecialFishHintRemover::removeNode))));
}

// Set on first use by sharedSpecialFishManage and cleared by purgeSharedSpecialFishManage.
SpecialFishManage* s_sharedSpecialFishManage = nullptr;

CCScheduler* specialFishScheduler() { return CCDirector::sharedDirector()->getScheduler(); }

// The current session only while it is a game scene being shown; otherwise null, which keeps the
// hint from showing.
PlaySession* specialFishGameSession()
{
    PlaySession* session = PlaySession::current();
    return session && session->getSceneKind() == PlaySession::kGameScene && session->isShown() ? session : nullptr;
}

} // namespace

// The reference from new is held by the shared pointer until purgeSharedSpecialFishManage releases
// it.
SpecialFishManage* SpecialFishManage::sharedSpecialFishManage()
{
    if (!s_sharedSpecialFishManage) {
        s_sharedSpecialFishManage = new SpecialFishManage();
    }
    return s_sharedSpecialFishManage;
}

void SpecialFishManage::purgeSharedSpecialFishManage()
{
    if (s_sharedSpecialFishManage) {
        // Stopped before release, so the remaining time is saved and the tick unscheduled while
        // the object still exists.
        s_sharedSpecialFishManage->stop();
        s_sharedSpecialFishManage->release();
        s_sharedSpecialFishManage = nullptr;
    }
}

SpecialFishManage::SpecialFishManage()
{
    // The largest of kIntervals, 1800 s.
    m_longestInterval = *std::max_element(std::begin(kIntervals), std::end(kIntervals));
    // A missing track file leaves its dictionary null; readDictionary takes null, so spawnGroup
    // then reports and returns null.
    m_jadePerchTracks = CCFileUtils::dictionaryWithContentsOfFile("TrackJadePerch.plist");
    m_goldenTroutTracks = CCFileUtils::dictionaryWithContentsOfFile("TrackGoldenTrout.plist");
}

void SpecialFishManage::buildClock()
{
    // The layer and the clock belong to the scene's engine: made for each
    // scene, let go when it stops.
    if (!m_layer) {
        m_layer = CCLayer::create();
        m_layer->retain();
    }
    if (m_clock) {
        return;
    }
    const CCRect visible = VisibleRect::getVisibleRect();
    // The top edge of the visible area, so the clock's y is measured down from the top: 45 points
    // below it on a phone.
    const float height = visible.origin.y + visible.size.height;
    // Under the title bar; the tablet's bar is the phone's drawn doubled, so
    // its clock stands at the phone's point doubled.
    m_clockPosition = isPad() ? CCPoint(176, height - 90) : CCPoint(88, height - 45);
    const bool pad = isPad();
    m_clock = HelpClockSprite::create(
        "baoshiyu_shuzi_02.png", pad ? 25 : 14, pad ? 27 : 15, "baoshiyu_shuzi_03.png", HelpClockSprite::kMinutesSeconds);
    // When creation fails m_clock stays null; every use of the clock checks it, so the countdown
    // still runs with nothing shown.
    if (m_clock) {
        m_clock->retain();
    } else {
        report("special fish: the clock's digits baoshiyu_shuzi_02.png are missing; the countdown is not shown");
    }
}

SpecialFishManage::~SpecialFishManage()
{
    // Unscheduling first keeps the scheduler from calling tick on a freed object.
    specialFishScheduler()->unscheduleAllSelectorsForTarget(this);
    // Releases the four owned objects, skipping those never made.
    for (CCObject* owned : { static_cast<CCObject*>(m_layer), static_cast<CCObject*>(m_clock),
             static_cast<CCObject*>(m_jadePerchTracks), static_cast<CCObject*>(m_goldenTroutTracks) }) {
        if (owned) {
            owned->release();
        }
    }
}

void SpecialFishManage::setLayer(CCLayer* layer)
{
    // Retaining the new layer before releasing the old one keeps the layer alive when the same one
    // is set again.
    if (layer) {
        layer->retain();
    }
    if (m_layer) {
        m_layer->release();
    }
    m_layer = layer;
}

const char* SpecialFishManage::countKey() const
{
    // Gem fish and golden trout keep separate counters under their own keys.
    return m_kind == kGoldenTrout ? "GoldenTroutNumber" : "GemAppearanceNumber";
}

const char* SpecialFishManage::dayKey() const
{
    return m_kind == kGoldenTrout ? "GoldenTroutCurrentTime" : "GemTheCurrentTime";
}

const char* SpecialFishManage::remainingKey() const
{
    return m_kind == kGoldenTrout ? "GoldenTroutRemainingTime" : "GemRemainingTime";
}

bool SpecialFishManage::isPlaying()
{
    PlaySession* session = specialFishGameSession();
    // A paused game or a running tutorial holds the countdown.
    return session && !session->isPaused() && !session->isTutorialRunning();
}

void SpecialFishManage::startForScene()
{
    PlaySession* session = PlaySession::current();
    const bool gameScene = session && session->getSceneKind() == PlaySession::kGameScene;
    buildClock();
    if (m_layer && gameScene && session->getHudLayer()) {
        // Taken from any earlier parent without cleanup, so its children's actions survive the
        // move into this scene's HUD.
        m_layer->removeFromParentAndCleanup(false);
        session->getHudLayer()->addChild(m_layer, kLayerZ);
    }
    // The drops fly over the field; the scene's interface may have placed
    // their layer already.
    DropItemRegisterLayer* drops = DropItemRegisterLayer::sharedDropItemRegisterLayer();
    CCNode* root = gameScene && session->sessionScene() ? session->sessionScene()->getCCScene() : nullptr;
    // The drop layer is added to the scene root only when it has no parent yet.
    if (root && !drops->getParent()) {
        root->addChild(drops, DropItemRegisterLayer::kSceneZ);
    }
    // Both counts restart at 0, so a waiting state can activate on its first tick.
    JadePerchActor::resetLiveCount();
    GoldenTroutActor::resetLiveCount();
    // The defaults are gem fish and not running, so stage 2 returns with nothing scheduled and
    // stop saves nothing.
    m_kind = kGemFish;
    m_running = false;
    if (gameScene) {
        if (session->getStage() == 2) {
            return;
        }
        // Stage 3 gives golden trout. Outside a game scene the kind stays gem and the tick is
        // scheduled, but isPlaying holds it.
        m_kind = session->getStage() == 3 ? kGoldenTrout : kGemFish;
    }
    m_state = kWaiting;
    // Loaded after m_kind is set, since the keys depend on it.
    loadCounters();
    if (m_clock && m_layer) {
        // The clock goes back to full opacity, scale 1 and its corner place, hidden until activate
        // shows it; being at its place lets tick run.
        m_clock->stopAllActions();
        m_clock->removeFromParentAndCleanup(false);
        m_clock->setOpacity(255);
        m_clock->setScale(1.0f);
        m_clock->setVisible(false);
        m_clock->setPosition(m_clockPosition);
        m_layer->addChild(m_clock, kClockZ);
    }
    m_pulsing = false;
    m_running = true;
    // Repeats every second until stop unschedules it.
    specialFishScheduler()->scheduleSelector(schedule_selector(SpecialFishManage::tick), this, kSpecialFishTickSeconds, false);
}

void SpecialFishManage::loadCounters()
{
    // A count stored below 0 (an old or damaged store) counts as none.
    m_remainingTime = std::max(0, getIntegerSetting(remainingKey(), 0));
    m_appearanceCount = std::max(0, getIntegerSetting(countKey(), 0));
    // A day stamp of 0 means none was stored; today is stored, so activate keeps the stored count.
    m_dayStamp = getIntegerSetting(dayKey(), 0);
    if (m_dayStamp == 0) {
        m_dayStamp = getTodayDateNumber();
        setIntegerSetting(dayKey(), m_dayStamp);
    }
}

void SpecialFishManage::stop()
{
    // Only a scene whose schedule ran saves, so a stage-2 scene writes nothing.
    if (m_running) {
        saveRemainingTime();
    }
    m_running = false;
    specialFishScheduler()->unscheduleSelector(schedule_selector(SpecialFishManage::tick), this);
    if (m_layer) {
        // The layer leaves the HUD, its children, the clock among them, are removed, and
        // setLayer(nullptr) releases it; buildClock makes a new one for the next scene.
        m_layer->removeFromParentAndCleanup(true);
        m_layer->removeAllChildrenWithCleanup(true);
    }
    setLayer(nullptr);
    if (m_clock) {
        m_clock->release();
        m_clock = nullptr;
    }
    // Drops still in flight end with the scene.
    DropItemRegisterLayer::purgeSharedDropItemRegisterLayer();
}

void SpecialFishManage::saveRemainingTime() { setIntegerSetting(remainingKey(), m_remainingTime); }

void SpecialFishManage::refreshOnResume()
{
    // With gem fish and 600 s left from an earlier day, 600 > kIntervals[0] = 120, so the state
    // goes back to waiting. The next tick's activate then sees the old day, zeroes the count and
    // the time, and starts a 120 s countdown with its hint.
    if (m_remainingTime > kIntervals[m_kind] && m_dayStamp < getTodayDateNumber()) {
        m_state = kWaiting;
        if (m_clock) {
            m_clock->setVisible(false);
        }
    }
}

void SpecialFishManage::tick(float)
{
    // The clock is away from its place while the hint's clock flies, so the countdown waits for it
    // to land.
    if (!m_running || !isPlaying() || (m_clock && !m_clock->getPosition().equals(m_clockPosition))) {
        return;
    }
    // The next countdown starts only once no gem fish and no golden trout are alive.
    if (m_state == kWaiting && JadePerchActor::getLiveCount() <= 0 && GoldenTroutActor::getLiveCount() <= 0) {
        activate();
    }
    if (m_state == kCounting) {
        m_remainingTime -= 1;
        if (m_clock) {
            m_clock->setTime(m_remainingTime);
        }
        // From 5 s left the clock pulses to 1.3 times its size and back, 0.2 s each way, until its
        // actions are stopped.
        if (m_remainingTime <= kPulseFrom && !m_pulsing && m_clock) {
            m_pulsing = true;
            m_clock->runAction(CCRepeatForever::create(static_cast<CCActionInterval*>(CCSequence::createWithTwoActions(
                CCEaseIn::create(CCScaleTo::create(kClockPulseSeconds, kClockPulseScale), kClockPulseRate),
                CCEaseOut::create(CCScaleTo::create(kClockPulseSeconds, 1.0f), kClockPulseRate)))));
        }
        // At 0 the state becomes due; the group is spawned on a later tick.
        if (m_remainingTime <= 0) {
            m_state = kDue;
        }
    } else if (m_state == kDue) {
        PlaySession* session = PlaySession::current();
        PlayerActorBase* player = session ? session->getMainPlayer() : nullptr;
        // While there is no player, or fewer than 11 s of the round are left, the state stays due
        // and is checked again each second.
        if (!player || player->getRoundTimeLeft() < kMinimumRoundTime) {
            return;
        }
        if (m_clock) {
            m_clock->stopAllActions();
            m_clock->setScale(1.0f);
            m_clock->setVisible(false);
        }
        // The time and then the raised count are saved before spawning: with a count of 0 the next
        // countdown is kIntervals[1] = 180 s.
        m_remainingTime = 0;
        saveRemainingTime();
        ++m_appearanceCount;
        setIntegerSetting(countKey(), m_appearanceCount);
        spawnSpecialFish();
        // Waiting again, tick activates once the spawned group has gone.
        m_state = kWaiting;
    }
}

void SpecialFishManage::activate()
{
    // A gem fish still alive defers activation.
    if (JadePerchActor::getLiveCount() > 0) {
        return;
    }
    const int today = getTodayDateNumber();
    // On a new day the stamp moves to today and the count and remaining time go to 0, so a fresh
    // 120 s countdown follows.
    if (m_dayStamp < today) {
        m_dayStamp = today;
        setIntegerSetting(dayKey(), m_dayStamp);
        m_appearanceCount = 0;
        setIntegerSetting(countKey(), 0);
        m_remainingTime = 0;
    }
    // A day stamp ahead of today means the device clock went back: the day
    // counts as used up.
    if (m_appearanceCount > kLastCount || today < m_dayStamp) {
        // A count above 5 is held at 5, which gives 1800 s countdowns: a count of 7 becomes 5.
        m_appearanceCount = kLastCount;
        setIntegerSetting(countKey(), m_appearanceCount);
    }
    if (m_clock) {
        m_clock->setVisible(true);
        m_clock->stopAllActions();
        m_clock->setScale(1.0f);
    }
    m_state = kCounting;
    // A saved remaining time resumes without a hint. Only an empty one starts a new countdown,
    // which is saved at once and shown with the hint.
    if (m_remainingTime < 1) {
        // Clamped so that a count below 0 still indexes kIntervals.
        m_remainingTime = kIntervals[std::clamp(m_appearanceCount, 0, kLastCount)];
        saveRemainingTime();
        showAppearanceHint();
    }
    m_pulsing = false;
    if (m_clock) {
        m_clock->setTime(m_remainingTime);
    }
    // Counts a second at once, unless the hint has moved the clock away; then tick returns until
    // the clock lands.
    tick(kSpecialFishTickSeconds);
}

void SpecialFishManage::showAppearanceHint()
{
    // Hints show only in a shown game scene that has a layer.
    if (!specialFishGameSession() || !m_layer) {
        return;
    }
    const CCPoint centre = VisibleRect::center();
    const bool trout = m_kind == kGoldenTrout;
    if (CCSprite* hint = StaticGameUIBase::picture(trout ? "jinzunyu_tishi.png" : "baoshiyu_tishi.png")) {
        hint->setPosition(centre);
        m_layer->addChild(hint, kClockZ);
        fadeSpecialFishHint(hint);
    }
    const int language = std::clamp(ShellPort::shared().cachedLanguage(), 0, 3);
    const SpecialFishHintOffset& offset = kSpecialFishHintOffsets[language];
    const bool pad = isPad();
    // The minutes label sits dx points right of the screen centre, chosen by language, kind and
    // device.
    const float dx = trout ? (pad ? offset.troutPad : offset.troutPhone) : (pad ? offset.gemPad : offset.gemPhone);
    const CCPoint labelAt(centre.x + dx, centre.y);
    char minutes[16];
    // Whole minutes only: 1800 s shows 30, and 90 s would show 1.
    std::snprintf(minutes, sizeof minutes, "%d", m_remainingTime / 60);
    if (CCLabelAtlas* label = CCLabelAtlas::labelWithString(
            minutes, "baoshiyu_shuzi_01.png", pad ? 22 : 12, pad ? 36 : 22, '0')) {
        label->setAnchorPoint(CCPoint(0.5f, 0.5f));
        label->setPosition(labelAt);
        m_layer->addChild(label, kClockZ);
        fadeSpecialFishHint(label);
    }
    if (m_clock) {
        // The clock starts invisible, at 3 times its size, on the minutes figure.
        m_clock->setScale(kClockHintScale);
        m_clock->setOpacity(0);
        m_clock->setPosition(labelAt);
        // Straight from the hint to its place the clock would cross the coin
        // counter below that place: it rises to its row as it shrinks, right
        // of the counter, then slides along the row into its place.
        const float leg = kClockFlightSeconds / 2;
        CCFiniteTimeAction* rise = CCSpawn::createWithTwoActions(
            CCMoveTo::create(leg, CCPoint(labelAt.x, m_clockPosition.y)), CCScaleTo::create(leg, 1.0f));
        CCFiniteTimeAction* flight = CCSpawn::createWithTwoActions(CCFadeIn::create(kClockFlightSeconds),
            CCSequence::createWithTwoActions(rise, CCMoveTo::create(leg, m_clockPosition)));
        // After the 2 s delay it flies, so it lands 3.2 s after the hint appears.
        m_clock->runAction(CCSequence::createWithTwoActions(CCDelayTime::create(kClockFlightDelay), flight));
    }
}

void SpecialFishManage::spawnSpecialFish()
{
    if (m_kind == kGoldenTrout) {
        // Trout spawned by the schedule are generation 1.
        spawnGoldenTrout(1);
    } else {
        spawnJadePerch();
    }
}

BaseFishActorBase* SpecialFishManage::spawnJadePerch(const CCPoint* start)
{
    return spawnGroup(m_jadePerchTracks, "JadePerchActor", 0, start);
}

BaseFishActorBase* SpecialFishManage::spawnGoldenTrout(int generation, const CCPoint* start)
{
    // Each fish of the group gets this generation.
    return spawnGroup(m_goldenTroutTracks, "GoldenTroutActor", generation, start);
}

BaseFishActorBase* SpecialFishManage::spawnGroup(
    CCDictionary* tracks, const char* className, int generation, const CCPoint* start)
{
    PlaySession* session = PlaySession::current();
    QNScene* scene = session ? session->sessionScene() : nullptr;
    // No session scene means no group.
    if (!scene) {
        return nullptr;
    }
    CCPoint entry;
    if (start) {
        entry = *start;
    } else {
        // Without a start point the group enters at the left or right edge by a coin flip, at
        // height 384 on a tablet and 180 on a phone.
        const bool right = GameRandom::unit() > 0.5;
        entry = CCPoint(right ? VisibleRect::getVisibleRect().size.width : 0, isPad() ? 384 : 180);
    }
    CCDictionary* track = readDictionary(tracks, "Track1");
    const unsigned int paths = track ? track->count() : 0;
    CCDictionary* path = nullptr;
    if (paths > 0) {
        char pathName[32];
        // Picks one of the track's paths at random: with 3 paths and a random 0.7, 1 + int(2.1)
        // gives Path3.
        std::snprintf(pathName, sizeof pathName, "Path%d", 1 + static_cast<int>(GameRandom::unit() * paths));
        path = readDictionary(track, pathName);
    }
    CCArray* offsets = readArray(path, "Offset");
    // A missing file, track, path or offset list all end here.
    if (!offsets || offsets->count() == 0) {
        report("special fish: the track of %s has no Track1 path with offsets; none swims in", className);
        return nullptr;
    }
    BaseFishActorBase* first = nullptr;
    FishGroup* group = FishGroup::sharedFishGroup();
    // One fish per offset entry, all on the same path and entry point; fish that fail to be made
    // are skipped.
    for (unsigned int i = 0; i < offsets->count(); ++i) {
        const CCPoint offset = readPoint(dictionaryAt(offsets, i), "offset");
        BaseFishActorBase* fish
            = group->createFishActorWithName(className, entry, path, offset, FishGroupBase::nextSpawnSerial());
        if (!fish) {
            continue;
        }
        if (auto* trout = dynamic_cast<GoldenTroutActor*>(fish)) {
            trout->setGeneration(generation);
        }
        scene->addObject(fish);
        if (!first) {
            first = fish;
        }
    }
    // The first fish made, or null when none was.
    return first;
}
