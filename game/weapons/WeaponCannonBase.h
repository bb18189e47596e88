// A cannon: a weapon of level 1 to 7 or 10 with two level buttons (minus
// and plus) in a menu of its own. The buttons are off until the cannon has
// switched in; a cannon switching in makes its level the player's.
#pragma once

#include "game/weapons/WeaponBase.h"

namespace engine2d {
class CCMenuItem;
}

class WeaponCannonBase : public WeaponBase {
public:
    static constexpr int kMenuTag = 2;
    static constexpr int kMenuZ = 10;
    static constexpr int kMinusTag = 0;
    static constexpr int kPlusTag = 1;

    WeaponCannonBase() = default;
    ~WeaponCannonBase() override;

    bool init() override { return true; }
    void switchIn() override;
    void switchInFromBelow(float duration) override;
    void setButtonsEnabled(bool enabled) override;
    void setWeaponVisible(bool visible) override;

    // The level buttons' action; the sender's tag tells minus from plus.
    virtual void onLevelButton(engine2d::CCObject* sender) = 0;
    virtual engine2d::CCMenuItem* getMinusButton() { return m_minusButton; }
    virtual void setMinusButton(engine2d::CCMenuItem* button);
    virtual engine2d::CCMenuItem* getPlusButton() { return m_plusButton; }
    virtual void setPlusButton(engine2d::CCMenuItem* button);

    // False for levels other than 1 to 7 and 10, and when the cannon's
    // frames or button images are missing.
    bool initWithLevel(int level, const engine2d::CCPoint& position, int seat);

protected:
    // The main player plays the two-player scene (game mode 3).
    static bool isTwoPlayerMode();

private:
    engine2d::CCMenuItem* m_minusButton = nullptr; // retained
    engine2d::CCMenuItem* m_plusButton = nullptr; // retained
};
