/*
 * Holds one record per level in kLevels; the constructor tags each record with its level, and a
 * level finds its record by its place in kLevels. A file-level pointer marks the current model:
 * each new model takes it over, and sharedModel makes one on its first call when none is set.
 */
#include "online/DRFreeWeaponModel.h"

#include <algorithm>

namespace {

DRFreeWeaponModel* g_currentFreeWeapons = nullptr;

} // namespace

DRFreeWeaponModel::DRFreeWeaponModel()
{
    for (std::size_t i = 0; i < kLevels.size(); ++i) {
        m_weapons[i].weaponID = kLevels[i];
    }
    g_currentFreeWeapons = this;
}

DRFreeWeaponModel::~DRFreeWeaponModel()
{
    // Only clears the pointer if no other model has taken it over since.
    if (g_currentFreeWeapons == this) {
        g_currentFreeWeapons = nullptr;
    }
}

DRFreeWeaponModel& DRFreeWeaponModel::sharedModel()
{
    if (!g_currentFreeWeapons) {
        // Made on first use and kept for the process.
        static DRFreeWeaponModel* model = new DRFreeWeaponModel();
        g_currentFreeWeapons = model;
    }
    return *g_currentFreeWeapons;
}

int DRFreeWeaponModel::indexOf(int level)
{
    const auto* found = std::find(kLevels.begin(), kLevels.end(), level);
    // For example, level 10 gives 7 and level 8 gives -1.
    return found == kLevels.end() ? -1 : static_cast<int>(found - kLevels.begin());
}

void DRFreeWeaponModel::setWeapon(int level, int shots, int gainDate)
{
    const int index = indexOf(level);
    if (index >= 0) {
        m_weapons[static_cast<std::size_t>(index)] = { level, shots, gainDate };
    }
}

void DRFreeWeaponModel::useOne(int level)
{
    const int index = indexOf(level);
    // Counts stop at zero, and an unknown level is ignored.
    if (index >= 0 && m_weapons[static_cast<std::size_t>(index)].cannonNum > 0) {
        --m_weapons[static_cast<std::size_t>(index)].cannonNum;
    }
}

int DRFreeWeaponModel::getUses(int level) const
{
    const int index = indexOf(level);
    return index >= 0 ? m_weapons[static_cast<std::size_t>(index)].cannonNum : 0;
}
