// The free cannons in play: granting them, equipping the next one with
// shots, paying a shot with a free use, and loading (with expiry) and
// saving them.
#pragma once

class DRFreeWeaponController {
public:
    static DRFreeWeaponController& sharedController();

    virtual bool isUsingFreeWeapon() const { return m_usingFreeWeapon; }
    virtual void setUsingFreeWeapon(bool using_) { m_usingFreeWeapon = using_; }
    virtual ~DRFreeWeaponController() = default;

    // The level's shots are replaced, dated today.
    void grantFreeWeapon(int level, int shots);
    // A shot of the main player in the one-player scene while a free cannon
    // is equipped: one use less; when the level has none left, the button
    // goes and the next free cannon with shots is equipped.
    void consumeFreeUse();
    int getCurrentFreeUses() const;
    bool hasFreeWeapon(int level) const;
    bool equipFreeWeapon(int level);
    // The first of the levels 1-7, 10 with shots is equipped; false when
    // none has any.
    bool equipAvailableFreeWeapon();
    // Reads the store; shots won on another date than today are dropped and
    // the player's free cannon of that level released.
    void loadFreeWeapons();
    void saveFreeWeapons();
    void saveFreeWeaponsAndDatabase();

private:
    DRFreeWeaponController() = default;

    bool m_usingFreeWeapon = false;
    // Whether the store was read this run: saving or granting before that
    // reads it first, so what it holds is never written over unseen.
    bool m_loaded = false;
};
