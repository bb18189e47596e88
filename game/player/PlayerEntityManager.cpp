#include "game/player/PlayerEntityManager.h"

#include "engine2d/cocoa/CCDate.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/player/RecordArchive.h"
#include "game/settings/GameSetting.h"
#include "game/settings/SettingsAPI.h"

#include <string>

bool PlayerEntityManager::isUserExist(const std::string& userId)
{
    RecordStore::Statement fetch =
        CorrinDBManager::sharedManager()->store().prepare("SELECT 1 FROM PlayerEntity WHERE UserID = ?1");
    fetch.bind(1, userId);
    return fetch.step();
}

bool PlayerEntityManager::insertNewRecord()
{
    CorrinDBManager* manager = CorrinDBManager::sharedManager();
    const std::string& id = manager->deviceIdentifier();
    setStringSetting("playerID", id);
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    int money = GameSetting::sharedGameSetting()->getCoinCap();
    int now = engine2d::CCDate::create()->getTime();
    RecordStore& store = manager->store();
    RecordStore::Statement insert = store.prepare(
        "INSERT OR IGNORE INTO PlayerEntity (UserID, name, totalConsume, totalGameTime, lastLogin, lastLogout,"
        " CatchInfo, shopItemData, playerMoney, signnum, achievementData)"
        " VALUES (?1, 'torvik', 0, 0.0, ?2, ?2, ?3, ?4, ?5, ?6, ?7)");
    insert.bind(1, id)
        .bind(2, static_cast<int64_t>(now))
        .bind(3, RecordArchive::fromDictionary(player->getAllTimeCatches()))
        .bind(4, RecordArchive::fromDictionary(player->getShopItemData()))
        .bind(5, static_cast<int64_t>(money))
        .bind(6, static_cast<int64_t>(PlayerActorBase::stringHash(std::to_string(money))))
        .bind(7, RecordArchive::fromArray(player->getStoredAchievements()));
    return insert.run();
}
