/*
 * Keeps one lazily made manager over the player record store. openStore opens the SQLite file at
 * most once, notes whether saving is impossible and reports that only once. managedObjectContext
 * opens the store and begins a transaction if none is under way, and saveAllData commits it.
 * deviceIdentifier finds and caches the id that the record is kept under, and initDataBase inserts
 * a record for that id only when there is none. The two free functions at the end forward to the
 * shared manager.
 */
#include "game/player/CorrinDBManager.h"

#include "engine2d/cocoa/CCDate.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/InstallId.h"
#include "engine2d/platform/Report.h"
#include "game/player/PlayerEntityManager.h"
#include "game/settings/SettingsAPI.h"

namespace {

// Owned here; made by sharedManager and deleted by purgeSharedManager.
CorrinDBManager* g_manager = nullptr;

} // namespace

CorrinDBManager::CorrinDBManager()
{
    // A missing "first" setting marks a new game. It is set and synchronized at once, so the next
    // launch's manager reads it as set.
    m_newGame = !getBoolSetting("first", false);
    if (m_newGame) {
        setBoolSetting("first", true);
        synchronizeSettings();
    }
}

CorrinDBManager* CorrinDBManager::sharedManager()
{
    // Made on the first call and kept until purgeSharedManager.
    if (!g_manager) {
        g_manager = new CorrinDBManager();
    }
    return g_manager;
}

void CorrinDBManager::purgeSharedManager()
{
    delete g_manager;
    g_manager = nullptr;
}

bool CorrinDBManager::openStore()
{
    // An open store is reused as it is; the identifier check below runs only while the store is
    // still closed.
    if (m_store.isOpen()) {
        return true;
    }
    // The record is kept under this install's identifier: where that cannot
    // be kept, the next launch could never find the record, and each launch
    // would add one more. Nothing is saved instead.
    if (!engine2d::InstallId::isKept()) {
        m_cannotSave = true;
        if (!m_toldCannotSave) {
            m_toldCannotSave = true;
            engine2d::report("progress cannot be saved: the Library folder %s cannot keep this install's "
                             "identifier; playing as a new player",
                engine2d::AppFolders::library().c_str());
        }
        return false;
    }
    RecordStore::OpenResult result
        = m_store.open(engine2d::AppFolders::documents() + "/Corrin.sqlite", PlayerEntityManager::prepareTable);
    // Set again on every try, so a later success clears it. m_toldCannotSave is never reset, so
    // the report appears once per manager. A result that is neither Opened nor Failed leaves
    // m_cannotSave false but returns false, and the next call tries again.
    m_cannotSave = result == RecordStore::OpenResult::Failed;
    if (m_cannotSave && !m_toldCannotSave) {
        m_toldCannotSave = true;
        engine2d::report("progress cannot be saved: the record store %s cannot be opened (%s); "
                         "playing as a new player",
            m_store.path().c_str(), m_store.lastError().c_str());
    }
    return result == RecordStore::OpenResult::Opened;
}

RecordStore* CorrinDBManager::managedObjectContext()
{
    if (!openStore()) {
        return nullptr;
    }
    // A transaction already under way is reused, so changes gather until saveAllData commits them.
    if (!m_store.inTransaction() && !m_store.begin()) {
        return nullptr;
    }
    return &m_store;
}

bool CorrinDBManager::saveAllData()
{
    // With no transaction begun, nothing was changed through managedObjectContext.
    if (!m_store.inTransaction()) {
        return true;
    }
    if (m_store.commit()) {
        return true;
    }
    engine2d::report("Save Failed error %s", m_store.lastError().c_str());
    return false;
}

std::string CorrinDBManager::deviceIdentifier()
{
    // The id is cached only once the store was open. While the store is closed the install id is
    // returned uncached, so it is looked up again after opening.
    if (!m_deviceIdentifier.empty()) {
        return m_deviceIdentifier;
    }
    std::string id = engine2d::InstallId::get();
    if (!m_store.isOpen()) {
        return id;
    }
    // The stored "playerID" is used only when the install id has no record, differs from it, and
    // has a record of its own.
    if (!PlayerEntityManager::isUserExist(m_store, id)) {
        std::string stored = readStringSetting("playerID");
        if (!stored.empty() && stored != id && PlayerEntityManager::isUserExist(m_store, stored)) {
            engine2d::report("the install identifier has changed; the stored player record is kept");
            id = stored;
        }
    }
    m_deviceIdentifier = id;
    return id;
}

void CorrinDBManager::initDataBase(const PlayerRecord& start)
{
    if (!openStore()) {
        return;
    }
    // A record already kept for this install is never replaced by a new one,
    // even when the "first" marker was lost with the settings.
    std::string id = deviceIdentifier();
    // Without this check, a lost "first" marker would add a second record for the same id.
    if (PlayerEntityManager::isUserExist(m_store, id)) {
        return;
    }
    PlayerEntityManager::insertNewRecord(m_store, id, start);
}

void initDataBase()
{
    // A new player's starting values, stamped with the current time.
    CorrinDBManager::sharedManager()->initDataBase(
        PlayerRecord::newPlayer(engine2d::CCDate::create()->getTime()));
}

bool saveAllData() { return CorrinDBManager::sharedManager()->saveAllData(); }
