// Saving and loading the main player's record through the wrapper, with the
// money check.
#include "game/player/PlayerActorBase.h"

#include "engine2d/cocoa/CCString.h"
#include "engine2d/support/KeylessHash.h"
#include "game/player/PlayerEntity_Wrapper.h"
#include "game/player/PlayerServices.h"
#include "game/settings/GameSetting.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine2d;

int PlayerActorBase::stringHash(const std::string& text)
{
    std::vector<std::uint16_t> units(text.begin(), text.end());
    for (std::uint16_t& unit : units)
        unit &= 0xFF;
    return keylessHash(units, kSignHashConstants);
}

bool PlayerActorBase::writePlayerRecord()
{
    PlayerServices::shared().saveFreeWeapons();
    PlayerEntity_Wrapper* record = PlayerEntity_Wrapper::sharedPlayerEntity();
    record->setTotalConsume(m_totalConsume);
    record->setTotalGameTime(std::trunc(m_totalGameTime));
    record->setTotalGain(m_experience);
    record->setGainMoneyEx(m_gainMoneyEx);
    record->setNormalGain(m_laserCharge.intValue());
    record->setSignnum(stringHash(std::to_string(m_money.intValue())));
    record->setPlayerMoney(m_money.intValue());
    record->setLastLogin(m_lastLogin);
    record->setLastLogout(m_lastLogout);
    record->setCatchInfo(m_allTimeCatches);
    record->setAchievementData(m_achievements);
    record->setLocalAchievements(m_achievements);
    record->setStageArray(m_stageUnlocks);
    record->setGameCount(m_gameCount);
    return record->save();
}

bool PlayerActorBase::savePlayerRecord()
{
    return m_tutorialPlayed && writePlayerRecord();
}

void PlayerActorBase::readPlayerRecord()
{
    PlayerEntity_Wrapper* record = PlayerEntity_Wrapper::sharedPlayerEntity();
    m_playerName = record->getName();
    if (record->getCatchInfo())
        setAllTimeCatches(record->getCatchInfo());
    if (record->getStageArray())
        setStageUnlocks(record->getStageArray());

    CCArray* stored = record->getAchievementData() ? record->getAchievementData() : CCArray::create();
    if (stored->count() < static_cast<unsigned int>(kAchievementCount)) {
        CCArray* padded = CCArray::createWithArray(stored);
        while (padded->count() < static_cast<unsigned int>(kAchievementCount))
            padded->addObject(CCString::create("0"));
        setStoredAchievements(padded);
        setAchievements(padded);
    } else {
        setStoredAchievements(stored);
        CCArray* live = record->getLocalAchievements();
        setAchievements(live && live->count() >= static_cast<unsigned int>(kAchievementCount) ? live : stored);
    }

    m_totalConsume = record->getTotalConsume();
    m_experience = record->getTotalGain();
    m_gainMoneyEx = record->getGainMoneyEx() != 0 ? record->getGainMoneyEx() : record->getTotalGain();
    m_laserCharge.setInt(record->getNormalGain());
    m_totalGameTime = record->getTotalGameTime();
    if (stringHash(std::to_string(record->getPlayerMoney())) == record->getSignnum())
        m_money.setInt(record->getPlayerMoney());
    else
        m_money.setInt(GameSetting::sharedGameSetting()->getCoinCap());
    setLastLogin(record->getLastLogin());
    setLastLogout(record->getLastLogout());
    m_gameCount = record->getGameCount();
}

void PlayerActorBase::loadPlayer()
{
    readPlayerRecord();
    updateLevelFromExp();
}
