// Item stocks (laser shots, gems, toxic-fog and strengthen shells) and the
// cannon cycling with its free cannons.
//
// A use is refused when the stock does not cover it: stocks never go
// negative, in memory or in the settings.
#include "game/player/PlayerActorBase.h"

#include "game/player/PlayerServices.h"
#include "game/settings/SettingsAPI.h"

#include <cstdlib>

namespace {

const char* const kLaserKey = "LaserNum";
const char* const kGemKey = "GemAllNum";
const char* const kToxicFogKey = "ToxicFogNum";
const char* const kStrengthenKey = "StrengThenNum";

bool isSpecialCannon(int level)
{
    return level > 7 && level != 10;
}

} // namespace

void PlayerActorBase::loadItemCounts()
{
    m_toxicFogShells.setInt(getIntegerSetting(kToxicFogKey, 0));
    m_strengthenShells.setInt(getIntegerSetting(kStrengthenKey, 0));
    m_gems.setInt(getIntegerSetting(kGemKey, 0));
    m_firstEquipStrengthenCannon = getBoolSetting("KFirstEquipStrengthenCannon", false);
}

void PlayerActorBase::refreshBackpackShells() const
{
    if (!shownGameScene())
        return;
    PlayerServices& services = PlayerServices::shared();
    services.refreshShellButtons();
    services.refreshWeaponTypeSwitch();
}

void PlayerActorBase::setLaserNum(int n)
{
    setIntegerSetting(kLaserKey, n);
    if (shownGameScene())
        PlayerServices::shared().setLaserNumber(n);
}

void PlayerActorBase::addLaserNum(int n)
{
    setLaserNum(getIntegerSetting(kLaserKey, 0) + n);
}

int PlayerActorBase::useLaserNum(int n)
{
    int stock = getIntegerSetting(kLaserKey, 0);
    if (n < 0 || n > stock)
        return 0;
    setLaserNum(stock - n);
    return 1;
}

int PlayerActorBase::addGems(int n)
{
    if (n == 0)
        return 0;
    setGemNum(m_gems + std::abs(n));
    if (PlayerActorBase* main = sharedPlayerActor())
        main->m_gemsGained += n;
    return 1;
}

int PlayerActorBase::useGems(int n)
{
    if (n == 0 || m_gems <= 0 || m_gems < std::abs(n))
        return 0;
    setGemNum(m_gems - std::abs(n));
    return 1;
}

void PlayerActorBase::setGemNum(int n)
{
    if (n < 0)
        return;
    m_gems.setInt(n);
    setIntegerSetting(kGemKey, n);
    if (shownGameScene())
        PlayerServices::shared().setGemNumber(n);
}

int PlayerActorBase::addToxicFog(int n)
{
    if (n == 0)
        return 0;
    setToxicFogNum(m_toxicFogShells + std::abs(n));
    return 1;
}

int PlayerActorBase::useToxicFog(int n)
{
    if (n == 0 || m_toxicFogShells <= 0 || m_toxicFogShells < std::abs(n))
        return 0;
    setToxicFogNum(m_toxicFogShells - std::abs(n));
    return 1;
}

void PlayerActorBase::setToxicFogNum(int n)
{
    if (n < 0)
        return;
    m_toxicFogShells.setInt(n);
    setIntegerSetting(kToxicFogKey, n);
    refreshBackpackShells();
}

int PlayerActorBase::addStrengthen(int n)
{
    if (n == 0)
        return 0;
    setStrengthenNum(m_strengthenShells + std::abs(n));
    return 1;
}

int PlayerActorBase::useStrengthen(int n)
{
    if (n == 0 || m_strengthenShells <= 0 || m_strengthenShells < std::abs(n))
        return 0;
    setStrengthenNum(m_strengthenShells - std::abs(n));
    return 1;
}

void PlayerActorBase::setStrengthenNum(int n)
{
    if (n < 0)
        return;
    m_strengthenShells.setInt(n);
    setIntegerSetting(kStrengthenKey, n);
    refreshBackpackShells();
}

void PlayerActorBase::nextCannon()
{
    releaseFreeCannon(m_cannonLevel);
    m_cannonLevel = m_cannonLevel >= 7 ? 1 : m_cannonLevel + 1;
    PlayerServices& services = PlayerServices::shared();
    if (!services.useEquippedShell(services.sharedShellType(), false))
        applyFreeCannon();
}

void PlayerActorBase::previousCannon()
{
    releaseFreeCannon(m_cannonLevel);
    int level = m_cannonLevel - 1;
    m_cannonLevel = (level < 1 || level == 9) ? 7 : level;
    applyFreeCannon();
}

void PlayerActorBase::applyFreeCannon()
{
    PlayerServices& services = PlayerServices::shared();
    if (services.hasFreeWeapon(m_cannonLevel)) {
        services.setUsingFreeWeapon(true);
        services.showFreeWeapon(m_cannonLevel);
    } else {
        services.setUsingFreeWeapon(false);
    }
}

void PlayerActorBase::releaseFreeCannon(int cannonLevel)
{
    if (isSpecialCannon(cannonLevel))
        return;
    PlayerServices& services = PlayerServices::shared();
    if (services.hasFreeWeapon(m_cannonLevel)) {
        services.setUsingFreeWeapon(false);
        services.hideFreeWeapon();
    }
}
