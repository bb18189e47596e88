// What the game asks of its HUD (the score bar, the backpack bar with the
// shell and laser buttons, the free-cannon button, the prompts over play and
// the music panel of the pause and options screens), which the screens above
// the game provide. Without them nothing is shown.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "game/ports/Port.h"

class HudPort : public Port<HudPort> {
public:
    virtual void setLaserNumber(int /*n*/) { }
    virtual void setGemNumber(int /*n*/) { }
    virtual void refreshShellButtons() { }
    virtual void refreshWeaponTypeSwitch() { }
    virtual void showJackpotBubble(int /*amount*/) { }
    // Where the special-shell tips rise from: the score bar's mask, in the
    // scene's coordinates.
    virtual engine2d::CCPoint shellTipOrigin() { return engine2d::CCPointZero; }
    // The score bar's Laser button, in the scene's coordinates.
    virtual engine2d::CCPoint laserButtonPoint() { return engine2d::CCPointZero; }
    // The free-cannon button for a cannon level, and its removal.
    virtual void showFreeWeapon(int /*cannonLevel*/) { }
    virtual void hideFreeWeapon() { }
    // Starts the free-cannon button afresh for a new scene.
    virtual void resetFreeWeaponButton() { }
    // Redraws the music panel for a music state 1 to 6.
    virtual void refreshMusicPanel(int /*state*/) { }
    // The score bar's super-weapon markers, which the laser's shots end: the
    // glow of a stored super weapon and the button that gives an armed one
    // up; and the flag of a laser armed from the backpack, which the shot
    // takes (true when it was set).
    virtual void hideStoredSuperWeaponMarker() { }
    virtual void hideNormalWeaponButton() { }
    virtual bool takeLaserArmedFromBackpack() { return false; }
    // Where a dropped gem flies: the score bar's gem counter, in the
    // scene's coordinates.
    virtual engine2d::CCPoint gemCounterPoint() { return engine2d::CCPointZero; }
};
