#include "game/player/PlayerEntity_ios.h"

#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/RecordArchive.h"
#include "game/settings/SettingsAPI.h"

#include <string>

using namespace engine2d;

namespace {

PlayerEntity_ios* g_mirror = nullptr;

constexpr int kFlagCount = PlayerActorBase::kAchievementCount;
constexpr int kStartingMoney = 200;

// A copy of the flags with "0" entries added up to the full count.
CCArray* paddedFlags(CCArray* flags)
{
    CCArray* padded = CCArray::createWithArray(flags);
    while (padded->count() < static_cast<unsigned int>(kFlagCount))
        padded->addObject(CCString::create("0"));
    return padded;
}

CCDate* dateAt(const RecordStore::Statement& row, int column)
{
    if (row.isNullAt(column))
        return nullptr;
    CCDate* date = CCDate::create();
    date->setTime(static_cast<int>(row.integerAt(column)));
    return date;
}

void bindDate(RecordStore::Statement& statement, int index, CCDate* date)
{
    if (date)
        statement.bind(index, static_cast<int64_t>(date->getTime()));
    else
        statement.bindNull(index);
}

} // namespace

PlayerEntity_ios::PlayerEntity_ios()
{
    m_userId = new CCString("");
    m_name = new CCString("");
    load();
}

PlayerEntity_ios::~PlayerEntity_ios()
{
    for (CCObject* object : std::initializer_list<CCObject*>{m_lastLogin, m_catchInfo, m_shopItemData, m_lastLogout,
                                                             m_achievementData, m_localAchievements, m_stageArray,
                                                             m_userId, m_name})
        if (object)
            object->release();
}

PlayerEntity_ios* PlayerEntity_ios::sharedPlayerEntityIos()
{
    if (!g_mirror)
        g_mirror = new PlayerEntity_ios();
    return g_mirror;
}

void PlayerEntity_ios::purgeSharedPlayerEntityIos()
{
    if (g_mirror)
        g_mirror->release();
    g_mirror = nullptr;
}

void PlayerEntity_ios::load()
{
    std::string stages = readStringSetting("StageArray");
    if (!stages.empty())
        setStageArray(RecordArchive::toArray(stages));

    CorrinDBManager* manager = CorrinDBManager::sharedManager();
    RecordStore::Statement row = manager->store().prepare(
        "SELECT UserID, name, CatchInfo, shopItemData, achievementData, totalConsume, totalGain, gainMoneyEx,"
        " normalGain, totalGameTime, playerMoney, signnum, lastLogin, lastLogout, gameCount"
        " FROM PlayerEntity WHERE UserID = ?1");
    row.bind(1, manager->deviceIdentifier());
    if (!row.step())
        return;
    setUserId(CCString::create(row.textAt(0).c_str()));
    setName(CCString::create(row.textAt(1).c_str()));
    setCatchInfo(RecordArchive::toDictionary(row.textAt(2)));
    setShopItemData(RecordArchive::toDictionary(row.textAt(3)));

    // A short list is padded to the full count, never lengthened past it.
    CCArray* stored = paddedFlags(RecordArchive::toArray(row.textAt(4)));
    setAchievementData(stored);
    // The live flags are kept beside the store; when they are missing or cut
    // short (the settings file lost or not yet written when the process
    // ended), the flags of the record itself stand in, so nothing reached is
    // forgotten.
    CCArray* local = RecordArchive::toArray(readStringSetting("LocalAchievementArray"));
    setLocalAchievements(local->count() >= static_cast<unsigned int>(kFlagCount) ? local
                                                                               : CCArray::createWithArray(stored));

    m_totalConsume = static_cast<int>(row.integerAt(5));
    m_totalGain = static_cast<int>(row.integerAt(6));
    m_gainMoneyEx = static_cast<int>(row.integerAt(7));
    m_normalGain = static_cast<int>(row.integerAt(8));
    m_totalGameTime = static_cast<float>(row.realAt(9));
    int money = static_cast<int>(row.integerAt(10));
    m_signnum = static_cast<int>(row.integerAt(11));
    m_playerMoney = PlayerActorBase::stringHash(std::to_string(money)) == m_signnum ? money : kStartingMoney;
    setLastLogin(dateAt(row, 12));
    setLastLogout(dateAt(row, 13));
    m_gameCount = static_cast<int>(row.integerAt(14));
}

bool PlayerEntity_ios::save()
{
    CorrinDBManager* manager = CorrinDBManager::sharedManager();
    RecordStore& store = manager->store();
    setStringSetting("StageArray", RecordArchive::fromArray(m_stageArray));
    setStringSetting("LocalAchievementArray", RecordArchive::fromArray(m_localAchievements));
    synchronizeSettings();
    if (!store.begin())
        return false;
    // Should the record have gone (a store started afresh), the save makes it
    // again rather than report success for nothing written.
    RecordStore::Statement ensure = store.prepare("INSERT OR IGNORE INTO PlayerEntity (UserID, name) VALUES (?1, ?2)");
    ensure.bind(1, manager->deviceIdentifier()).bind(2, std::string(m_name ? m_name->getCString() : ""));
    if (!ensure.run()) {
        store.rollback();
        return false;
    }
    RecordStore::Statement update = store.prepare(
        "UPDATE PlayerEntity SET totalConsume = ?2, totalGameTime = ?3, totalGain = ?4, gainMoneyEx = ?5,"
        " normalGain = ?6, signnum = ?7, playerMoney = ?8, lastLogin = ?9, lastLogout = ?10, CatchInfo = ?11,"
        " shopItemData = ?12, achievementData = ?13, gameCount = ?14 WHERE UserID = ?1");
    update.bind(1, manager->deviceIdentifier())
        .bind(2, static_cast<int64_t>(m_totalConsume))
        .bind(3, static_cast<double>(m_totalGameTime))
        .bind(4, static_cast<int64_t>(m_totalGain))
        .bind(5, static_cast<int64_t>(m_gainMoneyEx))
        .bind(6, static_cast<int64_t>(m_normalGain))
        .bind(7, static_cast<int64_t>(PlayerActorBase::stringHash(std::to_string(m_playerMoney))))
        .bind(8, static_cast<int64_t>(m_playerMoney))
        .bind(11, RecordArchive::fromDictionary(m_catchInfo))
        .bind(12, RecordArchive::fromDictionary(m_shopItemData))
        .bind(13, RecordArchive::fromArray(m_achievementData))
        .bind(14, static_cast<int64_t>(m_gameCount));
    bindDate(update, 9, m_lastLogin);
    bindDate(update, 10, m_lastLogout);
    if (!update.run()) {
        store.rollback();
        return false;
    }
    return store.commit();
}
