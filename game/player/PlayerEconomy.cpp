// The player's coins: the one writer of the coins, shot payment,
// affordability, the level-factor step, the online and offline refills and
// the money report.
#include "game/player/PlayerActorBase.h"

#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/Report.h"
#include "game/PlaySession.h"
#include "game/player/CountLimits.h"
#include "game/ports/AccountPort.h"
#include "game/ports/AnalyticsPort.h"
#include "game/ports/OnlinePort.h"
#include "game/ports/ShellPort.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

using namespace engine2d;

namespace {

// Counts how many bucket starts the coins reach, plus one, giving 1 to 10: 10 coins gives 1, 600
// gives 4 (11, 100 and 500 are reached) and anything from 500000 up gives 10.
int moneyBucket(int money)
{
    static const int kBucketStarts[] = { 11, 100, 500, 2000, 5000, 20000, 50000, 200000, 500000 };
    int bucket = 1;
    for (int start : kBucketStarts) {
        if (money >= start) {
            ++bucket;
        }
    }
    return bucket;
}

std::string decimal(int value) { return std::to_string(value); }

// The credited coins are kept (and stored) as an int: a long-lived record
// stops at the largest one rather than wrapping round to a debt.
int creditedSum(int credited, long long more)
{
    // The sum is taken as long long before the cap, so an int total near the maximum plus a large
    // credit is compared whole instead of overflowing.
    return static_cast<int>(std::min<long long>(credited + more, std::numeric_limits<int>::max()));
}

// What each source does beside moving the coins.
struct CoinRule {
    // Used only to name the source in the refusal report.
    const char* name;
    // Set for sources that take coins away; clear for sources that add them.
    bool debit;
    // Counted in the credited coins ("gainMoneyEx").
    bool counted;
    // After a credit, lifts m_highestMoney to the new coins when they are above it.
    bool raisesHighest;
    // Writes the player record through savePlayerRecord right after the coins move.
    bool saves;
    // A debit that is refused unless the coins cover all of it.
    bool wholeOnly;
};

const CoinRule& coinRule(PlayerActorBase::CoinSource source)
{
    // In the order of the sources.
    static const CoinRule kRules[] = {
        { "shot fee", true, false, false, false, false },
        { "catch", false, true, true, false, false },
        { "chest", false, true, false, false, false },
        { "refill", false, false, false, false, false },
        { "purchase", false, true, true, true, false },
        { "grant", false, true, true, true, false },
        { "redeemed code", false, true, true, true, false },
        // The video-clip award leaves the highest-money record as it is.
        { "reward", false, true, false, true, false },
        { "stage unlock", true, false, false, false, true },
        // Paid for real goods the server has already granted.
        { "goods shop payment", true, false, false, true, true },
    };
    // The source's enum value is the row index, so a new source needs its row at the matching
    // position.
    return kRules[static_cast<size_t>(source)];
}

} // namespace

// Returns the coins actually moved, or 0 when refused, and keeps m_coinsMoved as a running total
// for each source.
int PlayerActorBase::changeCoins(CoinSource source, long long amount)
{
    const CoinRule& rule = coinRule(source);
    const long long money = m_money.intValue();
    // A credit past what the coins hold is refused whole rather than cut:
    // a reward that waits on it stays pending instead of being half paid.
    if (amount < 0 || (!rule.debit && amount > CountLimits::kMaxCount - money)
        || (rule.wholeOnly && money < amount)) {
        engine2d::report("coins: refused a %s of %lld coins", rule.name, amount);
        return 0;
    }
    long long& moved = m_coinsMoved[static_cast<size_t>(source)];
    if (rule.debit) {
        // A debit that is not whole-only takes what there is: a 50-coin shot fee against 30 coins
        // leaves 0 and returns 30.
        const long long left = std::max(0LL, money - amount);
        m_money.setInt(static_cast<int>(left));
        const long long taken = std::max(0LL, money - left);
        moved += taken;
        if (rule.saves) {
            savePlayerRecord();
        }
        return static_cast<int>(taken);
    }
    const int credit = static_cast<int>(amount);
    m_money.setInt(static_cast<int>(money + credit));
    moved += credit;
    // Only counted sources add to m_gainMoneyEx, which stops at the int maximum.
    if (rule.counted) {
        m_gainMoneyEx = creditedSum(m_gainMoneyEx, credit);
    }
    if (rule.raisesHighest && m_money > m_highestMoney) {
        m_highestMoney = m_money.intValue();
    }
    if (rule.saves) {
        savePlayerRecord();
    }
    return credit;
}

// m_totalConsume gets both the cannon level and the cost, while m_shotLevelTotal gets only the
// level.
void PlayerActorBase::payForShot(int cannonLevel)
{
    m_totalConsume += cannonLevel;
    m_shotLevelTotal += cannonLevel;
    std::string key = decimal(cannonLevel);
    // Only cannon levels that already have an entry are counted; a level with no key gets no new
    // entry.
    if (CCString* shots = m_shotsByCannon->valueForKey(key)) {
        m_shotsByCannon->setObject(CCString::createWithFormat("%d", shots->intValue() + 1), key);
    }
    int cost;
    // A free-weapon shot on the main seat costs nothing; its tally is kept against m_cannonLevel,
    // not against the level passed in.
    if (m_seat == kMainSeat && OnlinePort::shared().isUsingFreeWeapon()) {
        OnlinePort::shared().consumeFreeUse();
        bool counted = false;
        for (auto& shots : m_freeCannonShots) {
            if (shots.first == m_cannonLevel) {
                ++shots.second;
                counted = true;
                break;
            }
        }
        if (!counted) {
            m_freeCannonShots.emplace_back(m_cannonLevel, 1);
        }
        cost = 0;
    } else {
        // For example, level 5 on a stage with multiplier 3 costs 15 coins.
        cost = cannonLevel * stageCoinMultiplier();
    }
    // The result is not checked, so the full cost is still added to m_totalConsume and the
    // analytics even when fewer coins were taken.
    changeCoins(CoinSource::Shot, cost);
    m_totalConsume += cost;
    if (m_seat == kMainSeat) {
        AnalyticsPort::shared().addAnalyticsCoinsEarned(cost);
    }
    // The level-factor step advances by the cannon level, not by the coins paid.
    addLevelFactorSpend(cannonLevel);
}

bool PlayerActorBase::canAffordCannon() const
{
    // Levels 8, 9 and any above 10 are always affordable; the others need level times multiplier,
    // so level 10 at multiplier 2 needs 20 coins.
    if (m_cannonLevel >= 8 && m_cannonLevel != 10) {
        return true;
    }
    PlaySession* shown = shownPlaySession();
    int multiplier = shown ? shown->getStageCoinMultiplier() : 1;
    return m_money >= m_cannonLevel * multiplier;
}

void PlayerActorBase::addLevelFactorSpend(int n)
{
    // Only a total strictly above the threshold moves the phase, and the count restarts at 0 with
    // the excess dropped: at threshold 100, 95 plus 10 gives 105, one phase up and 0 carried.
    m_levelFactorSpend += n;
    GameSetting* settings = GameSetting::sharedGameSetting();
    if (m_levelFactorSpend > settings->getLevelCounterThreshold()) {
        setLevelFactorPhase(m_levelFactorPhase + 1);
        m_levelFactorSpend = 0;
        settings->updateLevelFactor(m_levelFactorPhase, stageCoinMultiplier());
    }
}

void PlayerActorBase::onlineRefill()
{
    GameSetting* settings = GameSetting::sharedGameSetting();
    // The timer restarts whether or not coins are added.
    m_refillTimer = 0;
    if (m_money < settings->getCoinCap()) {
        // The whole refill is added, so the coins can end above the cap by up to one refill.
        changeCoins(CoinSource::Refill, settings->getRefillCoins());
        m_refilled = true;
    }
}

void PlayerActorBase::grantOfflineCoins()
{
    GameSetting* settings = GameSetting::sharedGameSetting();
    CCDate* now = CCDate::create();
    int elapsed = now->secondsSince(m_lastLogout);
    // A logout stamp later than now gives no coins and leaves the login time unchanged.
    if (elapsed < 0) {
        return;
    }
    // The period shrinks by 30 seconds for every four levels: period 600 at level 9 gives 600 −
    // 30·2 = 540, so 1700 seconds away are 3 steps.
    int period = static_cast<int>(settings->getOfflineRefillPeriod()) - 30 * ((m_level - 1) / 4);
    // A period tuned down to nothing would pay without end; nothing is paid.
    int steps = period > 0 ? elapsed / period : 0;
    int cap = settings->getCoinCap();
    int coins = settings->getRefillCoins();
    if (m_money < cap) {
        long long due = static_cast<long long>(steps) * coins;
        // The alert shows the grant held to the cap, and only here do offline coins enter
        // m_gainMoneyEx, since refills are not counted.
        if (steps > 0 && getBoolSetting("colseLocalPush", false)) {
            long long grant = due;
            if (m_money.intValue() + grant > cap) {
                grant = cap - m_money.intValue();
            }
            ShellPort& shell = ShellPort::shared();
            char message[512];
            std::snprintf(message, sizeof message, "%s %d %s", shell.getLocalizedString("offlineget").c_str(),
                static_cast<int>(grant), shell.getLocalizedString("extergain").c_str());
            shell.showAlert(shell.getLocalizedString("title"), message, shell.getLocalizedString("cancel"));
            m_gainMoneyEx = creditedSum(m_gainMoneyEx, grant);
        }
        // Paid whether or not the alert was shown, held so the coins reach the cap at most.
        changeCoins(CoinSource::Refill, std::min<long long>(due, cap - m_money.intValue()));
    }
    // The low mark is set from the coins after the grant, even when nothing was paid.
    m_moneyLowMark = m_money.intValue();
    setLastLogin(now);
    reportAchievements();
    if (m_tutorialPlayed) {
        writePlayerRecord();
    }
}

void PlayerActorBase::logMoneyAndSave()
{
    CCDate* now = CCDate::create();
    // The report runs only when there is no logout stamp yet or it is older than now; the Game
    // Center report and the record write follow either way.
    if (!m_lastLogout || m_lastLogout->getTime() < now->getTime()) {
        setLastLogout(now);
        const std::pair<const char*, int> report[] = {
            { "playerLevel", m_level },
            { "playerCurMoney", moneyBucket(m_money.intValue()) },
            { "hightestPlayerMoney", moneyBucket(m_highestMoney) },
            { "playerGemNum", m_gems.intValue() },
        };
        std::map<std::string, std::string> parameters;
        for (const auto& [key, value] : report) {
            parameters[key] = decimal(value);
            // Each value goes both into the event parameters and to the account archive under the
            // same key.
            AccountPort::shared().userCenterArchiveData(key, decimal(value));
        }
        AnalyticsPort::shared().logEvent("playerMoney", parameters);
    }
    reportToGameCenter();
    if (m_tutorialPlayed) {
        writePlayerRecord();
    }
}
