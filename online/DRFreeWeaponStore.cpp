/*
 * Reads and writes one row per cannon level in the DRFreeWeapon table of the database manager's
 * record store, and creates the table on each access if it is missing. Saving first updates the
 * level's row and inserts a new one only when no row changed. Loading takes the first matching row
 * and keeps its numbers within range. today gives the date number used both to stamp shots and to
 * expire them.
 */
#include "online/DRFreeWeaponStore.h"

#include "engine2d/platform/RecordStore.h"
#include "engine2d/platform/Report.h"
#include "game/player/CorrinDBManager.h"
#include "game/player/CountLimits.h"
#include "online/DateUtil.h"

#include <algorithm>
#include <climits>

namespace {

bool prepareFreeWeaponTable(RecordStore& store)
{
    return store.execute("CREATE TABLE IF NOT EXISTS DRFreeWeapon (weaponID INTEGER, cannonNum INTEGER, gainDate INTEGER)");
}

int freeWeaponValue(const RecordStore::Statement& row, const char* name)
{
    // Stored integers are 64-bit. Clamping keeps a value from wrapping when it is narrowed to int:
    // 3000000000 becomes INT_MAX.
    return static_cast<int>(std::clamp<int64_t>(row.integerAt(name), INT_MIN, INT_MAX));
}

} // namespace

DRFreeWeaponStore& DRFreeWeaponStore::sharedStore()
{
    static DRFreeWeaponStore store;
    return store;
}

void DRFreeWeaponStore::saveWeapon(int weaponID, int cannonNum, int gainDate)
{
    RecordStore* store = CorrinDBManager::sharedManager()->managedObjectContext();
    // Without a store or table, nothing is written, and the level keeps its older row until the
    // next save.
    if (!store || !prepareFreeWeaponTable(*store)) {
        engine2d::report("free cannons: the cannon of level %d cannot be saved now", weaponID);
        return;
    }
    RecordStore::Statement update
        = store->prepare("UPDATE DRFreeWeapon SET cannonNum = :shots, gainDate = :date WHERE weaponID = :level");
    update.bind("shots", static_cast<int64_t>(cannonNum))
        .bind("date", static_cast<int64_t>(gainDate))
        .bind("level", static_cast<int64_t>(weaponID));
    // changes() is 0 when no row has this level, so the insert below creates one. A failed update
    // also falls through to the insert.
    if (update.run() && store->changes() > 0) {
        return;
    }
    store->prepare("INSERT INTO DRFreeWeapon (weaponID, cannonNum, gainDate) VALUES (:level, :shots, :date)")
        .bind("level", static_cast<int64_t>(weaponID))
        .bind("shots", static_cast<int64_t>(cannonNum))
        .bind("date", static_cast<int64_t>(gainDate))
        .run();
}

DRFreeWeapon DRFreeWeaponStore::loadWeapon(int weaponID)
{
    DRFreeWeapon weapon { weaponID, 0, 0 };
    CorrinDBManager* manager = CorrinDBManager::sharedManager();
    // A failure to open the store or prepare the table gives zero shots, which the controller
    // treats as no free cannon.
    if (!manager->openStore() || !prepareFreeWeaponTable(manager->store())) {
        return weapon;
    }
    RecordStore::Statement query
        = manager->store().prepare("SELECT * FROM DRFreeWeapon WHERE weaponID = :level LIMIT 1");
    query.bind("level", static_cast<int64_t>(weaponID));
    if (query.step()) {
        // The shot count is bounded by CountLimits::held, and the date is clamped to the int
        // range.
        weapon.cannonNum = CountLimits::held(query.integerAt("cannonNum"));
        weapon.gainDate = freeWeaponValue(query, "gainDate");
    }
    return weapon;
}

int DRFreeWeaponStore::today() { return DateUtil::dateNumber(DateUtil::getDateWithoutTime(DateUtil::now())); }
