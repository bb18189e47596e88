#include "game/player/PlayerEntity_ios.h"

#include "engine2d/cocoa/CCDate.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerEntityManager.h"
#include "game/settings/SettingsAPI.h"

namespace {

PlayerEntity_ios* g_mirror = nullptr;

using Place = PlayerRecord::Place;

} // namespace

PlayerEntity_ios* PlayerEntity_ios::sharedPlayerEntityIos()
{
    if (!g_mirror) {
        g_mirror = new PlayerEntity_ios();
    }
    return g_mirror;
}

void PlayerEntity_ios::purgeSharedPlayerEntityIos()
{
    if (g_mirror) {
        g_mirror->release();
    }
    g_mirror = nullptr;
}

PlayerEntity_ios::PlayerEntity_ios() { load(); }

bool PlayerEntity_ios::load()
{
    CorrinDBManager* manager = CorrinDBManager::sharedManager();
    bool opened = manager->openStore();
    // No store can be made here (an unwritable home): the game is played by
    // a new player rather than one with nothing, and the run is played as a
    // writable home would play it.
    m_unsaved = !opened && manager->cannotSave();
    if (m_unsaved) {
        m_record = PlayerRecord::newPlayer(engine2d::CCDate::create()->getTime());
    }
    for (const PlayerRecord::Field& field : PlayerRecord::fields()) {
        if (field.place == Place::Setting) {
            m_record.setText(field.name, readStringSetting(field.name));
        }
    }
    m_read = m_unsaved
        || (opened
            && PlayerEntityManager::fetchRecord(manager->store(), manager->deviceIdentifier(), m_record)
                != PlayerEntityManager::Fetch::Failed);
    return m_read;
}

bool PlayerEntity_ios::save()
{
    if (!m_read || m_unsaved) {
        return false;
    }
    CorrinDBManager* manager = CorrinDBManager::sharedManager();
    RecordStore* context = manager->managedObjectContext();
    if (!context) {
        return false;
    }
    // The check value always follows the money, whatever was handed in.
    m_record.setMoney(m_record.integer("playerMoney"));
    // Should the record have gone (a store started afresh), the save makes it
    // again rather than report success for nothing written.
    if (!PlayerEntityManager::writeRecord(*context, manager->deviceIdentifier(), m_record, true)) {
        context->rollback();
        return false;
    }
    if (!manager->saveAllData()) {
        return false;
    }
    // The flag lists follow the committed record, never run ahead of it.
    for (const PlayerRecord::Field& field : PlayerRecord::fields()) {
        if (field.place == Place::Setting) {
            setStringSetting(field.name, m_record.text(field.name));
        }
    }
    synchronizeSettings();
    return true;
}
