// The free cannons in the game's record store, table "DRFreeWeapon": one row
// per level, values bound.
#pragma once

#include "online/DRFreeWeaponModel.h"

class DRFreeWeaponStore {
public:
    static DRFreeWeaponStore& sharedStore();

    // Writes the level's row in the store's open change; the caller saves.
    void saveWeapon(int weaponID, int cannonNum, int gainDate);
    // The level's row; (weaponID, 0, 0) when there is none.
    DRFreeWeapon loadWeapon(int weaponID);
    // Today's local date as yyyyMMdd: free shots expire by the whole date,
    // so a new year's day never revives last year's shots.
    static int today();

private:
    DRFreeWeaponStore() = default;
};
