/*
 * Implements the core of the player record: setting up and resetting it, the per-frame timers
 * behind autosave and the coin refill, catch tallies, flag arrays and ranking. Tallies are
 * dictionaries of decimal texts keyed by fish name, and flag arrays hold "0"/"1" texts read
 * through flagAt. initPlayer must run first: it makes the owned containers, then resetPlayerData
 * fills them and the counters. The teaching step and toxic-fog shot counts are mirrored into
 * settings.
 */
#include "game/player/PlayerActorBase.h"

#include "engine2d/cocoa/CCString.h"
#include "game/GameRandom.h"
#include "game/PlaySession.h"
#include "game/ports/ShellPort.h"
#include "game/settings/SettingsAPI.h"

#include <cstdlib>
#include <cstring>

using namespace engine2d;

namespace {

// The shot tally starts with a "0" for each of these eight keys.
const char* const kCannonKeys[] = { "1", "2", "3", "4", "5", "6", "7", "10" };

// Tie-break order for compareRanking; the first fish whose per-game counts differ decides.
const char* const kRankedFish[] = {
    "SharkActor",
    "LanternActor",
    "PorgyActor",
    "AmphiprionActor",
    "PufferActor",
    "CroakerActor",
    "RayActor",
    "ChelonianActor",
    "BreamActor",
    "AngleFishActor",
    "SmallFishActor",
    "JadePerchActor",
    "PomfretActor",
    "GoldenTroutActor",
};

// Once per install the gem count of older versions moves to its current key;
// a current count that is already larger is kept, so no gem is lost.
void migrateGemCount()
{
    // A non-zero "GnumUpdate" means the move is done. Otherwise the larger of the two counts is
    // kept and the old key is zeroed: GemNum 30 and GemAllNum 12 become 0 and 30.
    if (getIntegerSetting("GnumUpdate", 0) != 0) {
        return;
    }
    setIntegerSetting("GnumUpdate", 1111);
    int gems = getIntegerSetting("GemNum", 0);
    if (gems > getIntegerSetting("GemAllNum", 0)) {
        setIntegerSetting("GemAllNum", gems);
    }
    setIntegerSetting("GemNum", 0);
    synchronizeSettings();
}

int countIn(CCDictionary* dictionary, const char* key)
{
    // A null dictionary or a missing key reads as 0.
    CCString* count = dictionary ? dictionary->valueForKey(key) : nullptr;
    return count ? count->intValue() : 0;
}

int sumOf(CCDictionary* dictionary)
{
    int total = 0;
    if (!dictionary) {
        return 0;
    }
    for (const CCDictElement& element : *dictionary) {
        // Entries that are not texts are left out of the sum.
        if (CCString* count = dynamic_cast<CCString*>(element.getObject())) {
            total += count->intValue();
        }
    }
    return total;
}

void tally(CCDictionary* dictionary, const char* name)
{
    // The dictionary must not be null. A new name starts at "1", and an existing count is
    // rewritten as count + 1.
    if (CCString* count = dictionary->valueForKey(name)) {
        dictionary->setObject(CCString::createWithFormat("%d", count->intValue() + 1), name);
    } else {
        dictionary->setObject(CCString::create("1"), name);
    }
}

int compareInts(int a, int b) { return a > b ? 1 : (a < b ? -1 : 0); }

} // namespace

PlayerActorBase::PlayerActorBase() = default;

PlayerActorBase::~PlayerActorBase()
{
    // Releases what the setters retained; entries that were never set stay null and are skipped.
    for (CCDate* date : { m_lastLogin, m_lastLogout, m_resetDate1, m_resetDate2 }) {
        if (date) {
            date->release();
        }
    }
    for (CCArray* array : { m_storedAchievements, m_achievements, m_stageUnlocks }) {
        if (array) {
            array->release();
        }
    }
    for (CCDictionary* dictionary : { m_allTimeCatches, m_gameCatches, m_shotsByCannon, m_shopItemData }) {
        if (dictionary) {
            dictionary->release();
        }
    }
}

bool PlayerActorBase::initPlayer()
{
    // This flag gates the timers in update, catch counting and the achievement check.
    m_tutorialPlayed = getBoolSetting("TutorialPlayed", false);
    m_allTimeCatches = new CCDictionary();
    m_shopItemData = new CCDictionary();
    m_shotsByCannon = new CCDictionary();
    for (const char* key : kCannonKeys) {
        m_shotsByCannon->setObject(CCString::create("0"), key);
    }
    m_gameCatches = new CCDictionary();
    m_storedAchievements = new CCArray();
    m_achievements = new CCArray();
    m_stageUnlocks = new CCArray();
    // Runs after the containers exist, so it can clear the game catches and copy the new arrays.
    resetPlayerData();
    return true;
}

CCArray* PlayerActorBase::newFlagArray(int count)
{
    // The setters keep their own copy of this array.
    CCArray* flags = CCArray::create();
    for (int i = 0; i < count; ++i) {
        flags->addObject(CCString::create("0"));
    }
    return flags;
}

void PlayerActorBase::resetPlayerData()
{
    m_totalConsume = 0;
    m_experience = 0;
    m_laserCharge = 0;
    m_spendSinceCheck = 0;
    m_runPlayTime = 0;
    m_gameScore = 0;
    m_autosaveTimer = 0;
    m_gainSinceCheck = 0;
    // Gives 1 to 30 when the draw is not negative.
    m_levelFactorPhase = GameRandom::next() % 30 + 1;
    m_refilled = false;
    m_gameCount = 0;
    m_cannonLevel = 1;
    m_fightScore = 0;
    if (m_gameCatches) {
        m_gameCatches->removeAllObjects();
    }
    // Callers that need another seat set it after this reset.
    m_seat = kMainSeat;
    CCDate* now = CCDate::create();
    setResetDate1(now);
    setResetDate2(now);
    m_totalGameTime = 0;
    m_specialCannonTeaching = getIntegerSetting("KSpecialCannonTeaching", 0);
    // Stored values 2 to 5 all resume at 2 (4 gives 2); 0, 1 and values above 5 are kept.
    if (m_specialCannonTeaching >= 2 && m_specialCannonTeaching <= 5) {
        m_specialCannonTeaching = 2;
    }
    m_toxicFogShootNum = getIntegerSetting("KToxicFogShootNum", 0);
    setAchievements(newFlagArray(kAchievementCount));
    setStoredAchievements(newFlagArray(kAchievementCount));
    CCArray* stages = CCArray::create();
    // Stage 0 starts unlocked; stages 1 and 2 start locked.
    stages->addObject(CCString::create("1"));
    stages->addObject(CCString::create("0"));
    stages->addObject(CCString::create("0"));
    setStageArray(stages);
}

void PlayerActorBase::prepareOnLaunch()
{
    migrateGemCount();
    m_specialCannonTeaching = getIntegerSetting("KSpecialCannonTeaching", 0);
    // Only the setting is raised to 1 on a first launch; the member keeps the 0 just read.
    if (m_specialCannonTeaching == 0) {
        setIntegerSetting("KSpecialCannonTeaching", 1);
    }
}

void PlayerActorBase::update(float dt)
{
    if (!m_tutorialPlayed) {
        return;
    }
    // Play time builds up only after the tutorial has been played.
    m_runPlayTime += dt;
    m_totalGameTime += dt;
    m_autosaveTimer += dt;
    // The timer goes back to 0, not down by 5, so any time past 5 s (5.02 s, say) is dropped.
    if (m_autosaveTimer >= 5.0f) {
        writePlayerRecord();
        m_autosaveTimer = 0;
    }
    // The refill timer stops while the session is paused; with no session it keeps running.
    if (!(m_playSession && m_playSession->isPaused())) {
        m_refillTimer += dt;
    }
    // No interval yet (the record not loaded) or one tuned down to nothing
    // pays nothing, rather than every frame.
    if (m_refillInterval > 0 && m_refillTimer >= static_cast<float>(m_refillInterval)) {
        onlineRefill();
    }
    // Away from a 1x stage, the low mark follows the coins down once they fall 200 or more below
    // it: a mark of 1000 and coins of 790 give 790, while coins of 850 leave it.
    if (stageCoinMultiplier() != 1 && m_moneyLowMark - m_money.intValue() >= 200) {
        m_moneyLowMark = m_money.intValue();
    }
}

bool PlayerActorBase::addPlayTime(float dt)
{
    // Unlike update, this neither autosaves nor pays the refill, and it runs even before the
    // tutorial.
    bool paused = m_playSession && m_playSession->isPaused();
    m_runPlayTime += dt;
    m_totalGameTime += dt;
    if (!paused) {
        m_refillTimer += dt;
    }
    return paused;
}

int PlayerActorBase::stageCoinMultiplier() const
{
    return m_playSession ? m_playSession->getStageCoinMultiplier() : 1;
}

PlaySession* PlayerActorBase::shownPlaySession() { return ShellPort::shared().shownPlaySession(); }

int PlayerActorBase::getRefillTimer() const
{
    int raw;
    // Copies the float's bits, not its value: 1.0f gives 1065353216. setRefillTimer reverses the
    // copy.
    std::memcpy(&raw, &m_refillTimer, sizeof raw);
    return raw;
}

void PlayerActorBase::setRefillTimer(int raw) { std::memcpy(&m_refillTimer, &raw, sizeof raw); }

void PlayerActorBase::setAllTimeCatches(CCDictionary* catches) { setRetained(m_allTimeCatches, catches); }

void PlayerActorBase::countCatchedFish(const char* name)
{
    if (!m_tutorialPlayed || !name) {
        return;
    }
    // Counted both for all time and for the current game.
    tally(m_allTimeCatches, name);
    tally(m_gameCatches, name);
}

int PlayerActorBase::totalCatchCount() const { return sumOf(m_allTimeCatches); }

int PlayerActorBase::gameCatchTotal() const { return sumOf(m_gameCatches); }

int PlayerActorBase::flagAt(CCArray* array, int i)
{
    // A null array, an index out of range, or an item that is not a text reads as 0.
    if (!array || i < 0 || static_cast<unsigned int>(i) >= array->count()) {
        return 0;
    }
    CCString* text = dynamic_cast<CCString*>(array->objectAtIndex(static_cast<unsigned int>(i)));
    return text ? text->intValue() : 0;
}

void PlayerActorBase::replaceArrayNumber(CCArray* array, int i, int value)
{
    // An index out of range changes nothing; the array never grows.
    if (!array || i < 0 || static_cast<unsigned int>(i) >= array->count()) {
        return;
    }
    array->replaceObjectAtIndex(static_cast<unsigned int>(i), CCString::createWithFormat("%d", value));
}

int PlayerActorBase::compareRanking(const PlayerActorBase* other) const
{
    // Any player ranks above a null one.
    if (!other) {
        return 1;
    }
    // Each compare gives 1 when this player's value is larger. The order is experience, coins, the
    // total of this game's catches, then the per-fish counts.
    if (int order = compareInts(m_experience, other->m_experience)) {
        return order;
    }
    if (int order = compareInts(m_money.intValue(), other->m_money.intValue())) {
        return order;
    }
    if (int order = compareInts(gameCatchTotal(), other->gameCatchTotal())) {
        return order;
    }
    for (const char* fish : kRankedFish) {
        if (int order = compareInts(countIn(m_gameCatches, fish), countIn(other->m_gameCatches, fish))) {
            return order;
        }
    }
    return 0;
}

void PlayerActorBase::setSpecialCannonTeaching(int n)
{
    m_specialCannonTeaching = n;
    // The setting is written but not synchronized here.
    setIntegerSetting("KSpecialCannonTeaching", n);
}

void PlayerActorBase::setToxicFogShootNum(int n)
{
    // Held to 0..kMaxCount before it is kept and stored.
    m_toxicFogShootNum = CountLimits::held(n);
    setIntegerSetting("KToxicFogShootNum", m_toxicFogShootNum);
}
