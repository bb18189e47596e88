// The free cannons won from daily chests: for each of the levels 1 to 7 and
// 10, the free shots left and the date they were won on.
#pragma once

#include <array>

struct DRFreeWeapon {
    int weaponID = 0;
    int cannonNum = 0;
    // The local date won, as yyyyMMdd; 0 when never won. Shots are valid on
    // that date only.
    int gainDate = 0;

    bool operator==(const DRFreeWeapon&) const = default;
};

class DRFreeWeaponModel {
public:
    static constexpr std::array<int, 8> kLevels { 1, 2, 3, 4, 5, 6, 7, 10 };
    using Weapons = std::array<DRFreeWeapon, 8>;

    // Every level with no shots; the new model is the current one.
    DRFreeWeaponModel();
    virtual ~DRFreeWeaponModel();

    static DRFreeWeaponModel& sharedModel();

    virtual Weapons getWeapons() const { return m_weapons; }
    virtual void setWeapons(const Weapons& weapons) { m_weapons = weapons; }

    // Levels other than 1 to 7 and 10 are ignored.
    void setWeapon(int level, int shots, int gainDate);
    void useOne(int level);
    int getUses(int level) const;
    // The place of a level in the records, -1 for any other level.
    static int indexOf(int level);

private:
    Weapons m_weapons {};
};
