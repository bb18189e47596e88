// The cannon every seat plays with: its shot takes a pooled bullet of its
// level, gives it the equipped special shell, a trail and the cannon's aim,
// and charges the player; its level buttons step the seat's player through
// the levels (1 to 7 round, 10 leads to 1 up and 7 down) and ask the
// listener for the new level.
#pragma once

#include "game/weapons/WeaponCannonBase.h"

class PlayerActorBase;

class WeaponCannonExtBase : public WeaponCannonBase {
public:
    static constexpr int kMainSeat = 4;
    static constexpr int kButtonParticleTag = 111;
    static constexpr int kLevelEffectTag = 1000;

    void fire(const engine2d::CCPoint& target) override;
    // A two-player seat's shot: always a plain bullet with the cannon's
    // last fire time, charged to the seat's player (0 the first, 1 to 3 the
    // second, 4 the main player).
    void fireFromSeat(const engine2d::CCPoint& target, int seat) override;
    void aimAt(const engine2d::CCPoint& target) override;
    void onLevelButton(engine2d::CCObject* sender) override;

    virtual int getSeat() { return m_seat; }
    virtual void setSeat(int seat) { m_seat = seat; }

    bool initWithLevel(int level, const engine2d::CCPoint& position, int seat);
    // The short animation beside the cannon that shows the way the level went.
    void playLevelChangeEffect(const char* prefix, bool plus);

private:
    // The main player's shot, or a seat's.
    void shoot(const engine2d::CCPoint& target, bool fromSeat, int seat);
    // The player at the cannon's seat; null between play sessions.
    PlayerActorBase* seatPlayer();
    void removeLevelEffect(engine2d::CCNode* node);

    int m_seat = kMainSeat;
};

// The cannon of one level; the level-10 cannon is set up with level 10.
template <int Level> class WeaponCannon : public WeaponCannonExtBase {
public:
    bool initCannon(const engine2d::CCPoint& position, int seat) override
    {
        return initWithLevel(Level, position, seat);
    }
};

using WeaponCannon1 = WeaponCannon<1>;
using WeaponCannon2 = WeaponCannon<2>;
using WeaponCannon3 = WeaponCannon<3>;
using WeaponCannon4 = WeaponCannon<4>;
using WeaponCannon5 = WeaponCannon<5>;
using WeaponCannon6 = WeaponCannon<6>;
using WeaponCannon7 = WeaponCannon<7>;
using WeaponCannon10 = WeaponCannon<10>;
