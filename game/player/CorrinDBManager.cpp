#include "game/player/CorrinDBManager.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/InstallId.h"
#include "game/player/PlayerEntityManager.h"
#include "game/settings/SettingsAPI.h"

namespace {

CorrinDBManager* g_manager = nullptr;

const char* const kSchema =
    "CREATE TABLE IF NOT EXISTS PlayerEntity ("
    " UserID TEXT PRIMARY KEY NOT NULL,"
    " name TEXT,"
    " gameCount INTEGER NOT NULL DEFAULT 0,"
    " lastLogin INTEGER,"
    " achievementData TEXT,"
    " totalConsume INTEGER NOT NULL DEFAULT 0,"
    " CatchInfo TEXT,"
    " totalGain INTEGER NOT NULL DEFAULT 0,"
    " shopItemData TEXT,"
    " totalGameTime REAL NOT NULL DEFAULT 0,"
    " lastLogout INTEGER,"
    " gainMoneyEx INTEGER NOT NULL DEFAULT 0,"
    " normalGain INTEGER NOT NULL DEFAULT 0,"
    " boatItemData BLOB,"
    " signnum INTEGER NOT NULL DEFAULT 0,"
    " playerMoney INTEGER NOT NULL DEFAULT 0)";

} // namespace

CorrinDBManager::CorrinDBManager()
{
    m_newGame = !getBoolSetting("first", false);
    if (m_newGame) {
        setBoolSetting("first", true);
        synchronizeSettings();
    }
}

CorrinDBManager* CorrinDBManager::sharedManager()
{
    if (!g_manager)
        g_manager = new CorrinDBManager();
    return g_manager;
}

void CorrinDBManager::purgeSharedManager()
{
    delete g_manager;
    g_manager = nullptr;
}

RecordStore& CorrinDBManager::store()
{
    if (!m_store.isOpen())
        m_store.open(engine2d::AppFolders::documents() + "/Corrin.sqlite", kSchema);
    return m_store;
}

const std::string& CorrinDBManager::deviceIdentifier()
{
    if (m_deviceIdentifier.empty())
        m_deviceIdentifier = engine2d::InstallId::get();
    return m_deviceIdentifier;
}

void CorrinDBManager::initDataBase()
{
    // A record already kept for this install is never replaced by a new one,
    // even when the "first" marker was lost with the settings.
    if (PlayerEntityManager::isUserExist(deviceIdentifier()))
        return;
    PlayerEntityManager::insertNewRecord();
}

void initDataBase()
{
    CorrinDBManager::sharedManager()->initDataBase();
}
