/*
 * Drives the free cannons through the shared model. loadFreeWeapons fills the model from the store
 * once per run and drops shots not dated today; grantFreeWeapon and saveFreeWeapons run it first
 * if it has not run yet. consumeFreeUse takes a shot from the current cannon level in the
 * one-player scene. When that level runs dry while a free cannon is in use, it clears the flag,
 * hides the button through the HUD port and equips the next level that has shots. Saving writes
 * every model record back to the store, and saveFreeWeaponsAndDatabase then has the database
 * manager save all its data.
 */
#include "online/DRFreeWeaponController.h"

#include "game/player/CorrinDBManager.h"
#include "game/player/PlayerActorBase.h"
#include "game/ports/HudPort.h"
#include "online/DRFreeWeaponModel.h"
#include "online/DRFreeWeaponSprite.h"
#include "online/DRFreeWeaponStore.h"
#include "online/DRRewardModel.h"

namespace {

// Where the main player shoots in the one-player game scene.
constexpr int kOnePlayerScene = 2;

} // namespace

DRFreeWeaponController& DRFreeWeaponController::sharedController()
{
    static DRFreeWeaponController controller;
    return controller;
}

void DRFreeWeaponController::grantFreeWeapon(int level, int shots)
{
    if (!m_loaded) {
        loadFreeWeapons();
    }
    DRFreeWeaponModel::sharedModel().setWeapon(level, shots, DRFreeWeaponStore::today());
}

void DRFreeWeaponController::consumeFreeUse()
{
    PlayerActorBase* player = PlayerActorBase::sharedPlayerActor();
    // Shots in any other game mode leave the counts and the button untouched.
    if (player->getGameMode() != kOnePlayerScene) {
        return;
    }
    const int level = player->getCannonLevel();
    DRFreeWeaponModel::sharedModel().useOne(level);
    DRFreeWeaponSprite::sharedSprite().updateCount();
    // useOne stops at zero, so a count below 1 means the level is empty. A level that was already
    // at 0 before this shot also takes this branch while the flag is set.
    if (DRFreeWeaponModel::sharedModel().getUses(level) < 1 && m_usingFreeWeapon) {
        m_usingFreeWeapon = false;
        HudPort::shared().hideFreeWeapon();
        // If no level has shots, nothing is equipped and the flag stays false.
        equipAvailableFreeWeapon();
    }
}

int DRFreeWeaponController::getCurrentFreeUses() const
{
    return DRFreeWeaponModel::sharedModel().getUses(PlayerActorBase::sharedPlayerActor()->getCannonLevel());
}

bool DRFreeWeaponController::hasFreeWeapon(int level) const { return DRFreeWeaponModel::sharedModel().getUses(level) > 0; }

bool DRFreeWeaponController::equipFreeWeapon(int level)
{
    // Succeeds for any level. equipAvailableFreeWeapon checks for shots before calling it.
    DRRewardModel::switchCannon(level);
    m_usingFreeWeapon = true;
    return true;
}

bool DRFreeWeaponController::equipAvailableFreeWeapon()
{
    // The order of kLevels decides which cannon is chosen: with shots on levels 3 and 10, level 3
    // is equipped.
    for (int level : DRFreeWeaponModel::kLevels) {
        if (hasFreeWeapon(level)) {
            return equipFreeWeapon(level);
        }
    }
    return false;
}

void DRFreeWeaponController::loadFreeWeapons()
{
    // Set even when no rows exist, since loadWeapon then gives zero shots for each level.
    m_loaded = true;
    const int today = DRFreeWeaponStore::today();
    DRFreeWeaponModel& model = DRFreeWeaponModel::sharedModel();
    for (int level : DRFreeWeaponModel::kLevels) {
        DRFreeWeapon weapon = DRFreeWeaponStore::sharedStore().loadWeapon(level);
        // Shots are good on the whole date they were won, never a later
        // one, nor the same day of another year.
        if (weapon.gainDate != today && weapon.cannonNum > 0) {
            // When no player actor exists yet, the release is skipped and only the count is
            // zeroed.
            if (PlayerActorBase* player = PlayerActorBase::existingPlayerActor()) {
                player->releaseFreeCannon(level);
            }
            weapon.cannonNum = 0;
        }
        // An expired record keeps its old date with zero shots, so it stays apart from a level
        // never won (date 0).
        model.setWeapon(level, weapon.cannonNum, weapon.gainDate);
    }
}

void DRFreeWeaponController::saveFreeWeapons()
{
    if (!m_loaded) {
        loadFreeWeapons();
    }
    // Writes all eight records, including those with no shots, so zeroed or expired counts
    // overwrite the stored ones.
    for (const DRFreeWeapon& weapon : DRFreeWeaponModel::sharedModel().getWeapons()) {
        DRFreeWeaponStore::sharedStore().saveWeapon(weapon.weaponID, weapon.cannonNum, weapon.gainDate);
    }
}

void DRFreeWeaponController::saveFreeWeaponsAndDatabase()
{
    saveFreeWeapons();
    CorrinDBManager::sharedManager()->saveAllData();
}
