// Item stocks (laser shots, gems, toxic-fog and strengthen shells) and the
// cannon cycling with its free cannons.
//
// A use is refused when the stock does not cover it: stocks never go
// negative, in memory or in the settings. Whatever the settings hold (an
// edited file, a recovered save) is read within CountLimits, and additions
// stop there.
#include "game/player/PlayerActorBase.h"

#include "game/player/CountLimits.h"
#include "game/ports/HudPort.h"
#include "game/ports/OnlinePort.h"
#include "game/settings/SettingsAPI.h"
#include "game/weapons/EquippedShell.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

const char* const kLaserKey = "LaserNum";
const char* const kGemKey = "GemAllNum";
const char* const kToxicFogKey = "ToxicFogNum";
const char* const kStrengthenKey = "StrengThenNum";

// Levels above 7 other than 10 are never released by releaseFreeCannon.
bool isSpecialCannon(int level) { return level > 7 && level != 10; }

// A missing setting reads as 0, and any stored value is brought within CountLimits.
int storedCount(const char* key) { return CountLimits::held(getIntegerSetting(key, 0)); }

} // namespace

// The laser stock has no copy in memory; it is read from the settings on each use.
void PlayerActorBase::loadItemCounts()
{
    m_toxicFogShells.setInt(storedCount(kToxicFogKey));
    m_strengthenShells.setInt(storedCount(kStrengthenKey));
    m_gems.setInt(storedCount(kGemKey));
    m_firstEquipStrengthenCannon = getBoolSetting("KFirstEquipStrengthenCannon", false);
}

void PlayerActorBase::refreshBackpackShells() const
{
    if (!shownPlaySession()) {
        return;
    }
    HudPort::shared().refreshShellButtons();
    HudPort::shared().refreshWeaponTypeSwitch();
}

void PlayerActorBase::setLaserNum(int n)
{
    n = CountLimits::held(n);
    setIntegerSetting(kLaserKey, n);
    if (shownPlaySession()) {
        HudPort::shared().setLaserNumber(n);
    }
}

void PlayerActorBase::addLaserNum(int n) { setLaserNum(CountLimits::added(storedCount(kLaserKey), n)); }

int PlayerActorBase::useLaserNum(int n)
{
    const int stock = storedCount(kLaserKey);
    // A negative request, or one larger than the stock, is refused. A request of 0 succeeds and
    // rewrites the same stock.
    if (n < 0 || n > stock) {
        return 0;
    }
    setLaserNum(stock - n);
    return 1;
}

int PlayerActorBase::addGems(int n)
{
    // addToStock fails only for 0, and then the tally below is left unchanged.
    if (!addToStock(m_gems, &PlayerActorBase::setGemNum, n)) {
        return 0;
    }
    // The tally is kept on the shared actor, whichever actor received the gems.
    if (PlayerActorBase* main = sharedPlayerActor()) {
        // A running tally of any sign: it stops at the ends of an int.
        const long long gained = static_cast<long long>(main->m_gemsGained) + n;
        main->m_gemsGained = static_cast<int>(std::clamp<long long>(gained, INT_MIN, INT_MAX));
    }
    return 1;
}

int PlayerActorBase::useGems(int n) { return takeFromStock(m_gems, &PlayerActorBase::setGemNum, n); }

void PlayerActorBase::setGemNum(int n)
{
    // The HUD is updated only when the value was stored, which means it was not negative, and a
    // play session is shown.
    if (storeStock(m_gems, kGemKey, n) && shownPlaySession()) {
        HudPort::shared().setGemNumber(n);
    }
}

int PlayerActorBase::addToxicFog(int n)
{
    return addToStock(m_toxicFogShells, &PlayerActorBase::setToxicFogNum, n);
}

int PlayerActorBase::useToxicFog(int n)
{
    return takeFromStock(m_toxicFogShells, &PlayerActorBase::setToxicFogNum, n);
}

void PlayerActorBase::setToxicFogNum(int n)
{
    if (storeStock(m_toxicFogShells, kToxicFogKey, n)) {
        refreshBackpackShells();
    }
}

int PlayerActorBase::addStrengthen(int n)
{
    return addToStock(m_strengthenShells, &PlayerActorBase::setStrengthenNum, n);
}

int PlayerActorBase::useStrengthen(int n)
{
    return takeFromStock(m_strengthenShells, &PlayerActorBase::setStrengthenNum, n);
}

void PlayerActorBase::setStrengthenNum(int n)
{
    if (storeStock(m_strengthenShells, kStrengthenKey, n)) {
        refreshBackpackShells();
    }
}

int PlayerActorBase::addToStock(const ScatterValue& stock, void (PlayerActorBase::*setStock)(int), int n)
{
    if (n == 0) {
        return 0;
    }
    (this->*setStock)(CountLimits::added(stock.intValue(), std::abs(static_cast<long long>(n))));
    return 1;
}

int PlayerActorBase::takeFromStock(const ScatterValue& stock, void (PlayerActorBase::*setStock)(int), int n)
{
    const long long taken = std::abs(static_cast<long long>(n));
    // The sign is ignored here too. A stock of 5 asked for 7 refuses, returns 0 and stays at 5.
    if (n == 0 || stock <= 0 || stock.intValue() < taken) {
        return 0;
    }
    (this->*setStock)(static_cast<int>(stock.intValue() - taken));
    return 1;
}

bool PlayerActorBase::storeStock(ScatterValue& stock, const char* key, int n)
{
    // A refused value leaves both memory and settings as they were. Otherwise both get the same
    // bounded value.
    if (n < 0) {
        return false;
    }
    n = CountLimits::held(n);
    stock.setInt(n);
    setIntegerSetting(key, n);
    return true;
}

void PlayerActorBase::nextCannon()
{
    releaseFreeCannon(m_cannonLevel);
    // The cycle runs 1 to 7. From 7 or any higher level it goes to 1.
    m_cannonLevel = m_cannonLevel >= 7 ? 1 : m_cannonLevel + 1;
    // The free cannon is checked only when equipping the shared shell fails.
    if (!useEquippedShell(sharedShellType(), false)) {
        applyFreeCannon();
    }
}

void PlayerActorBase::previousCannon()
{
    releaseFreeCannon(m_cannonLevel);
    int level = m_cannonLevel - 1;
    // Going back from 1, or from 10 (which gives 9), lands on 7. From 8 it also goes to 7.
    m_cannonLevel = (level < 1 || level == 9) ? 7 : level;
    applyFreeCannon();
}

void PlayerActorBase::applyFreeCannon()
{
    // The using-free flag is set either way, so it always follows the level now in hand.
    if (OnlinePort::shared().hasFreeWeapon(m_cannonLevel)) {
        OnlinePort::shared().setUsingFreeWeapon(true);
        HudPort::shared().showFreeWeapon(m_cannonLevel);
    } else {
        OnlinePort::shared().setUsingFreeWeapon(false);
    }
}

void PlayerActorBase::releaseFreeCannon(int cannonLevel)
{
    // Only the free cannon in hand is let go: another level's shots running
    // out (expiring, say) leave it as it is.
    if (isSpecialCannon(cannonLevel) || cannonLevel != m_cannonLevel) {
        return;
    }
    if (OnlinePort::shared().hasFreeWeapon(cannonLevel)) {
        OnlinePort::shared().setUsingFreeWeapon(false);
        HudPort::shared().hideFreeWeapon();
    }
}
