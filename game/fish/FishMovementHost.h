// What a fish's movement needs of the fish it moves: its place on the field,
// its sprite, its way out of play and the few facts of the game around it.
// The fish implements it; tests stand in for it.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

class FishMovementHost {
public:
    virtual ~FishMovementHost() = default;

    virtual engine2d::CCPoint movementPosition() = 0;
    virtual void movementPlace(const engine2d::CCPoint& position) = 0;
    // Turns the fish's sprite (degrees, clockwise).
    virtual void movementTurn(float degrees) = 0;
    // Takes the fish out of play and back to its pool.
    virtual void movementRemove() = 0;
    // The size of the sprite's bounds.
    virtual engine2d::CCSize movementSpriteSize() = 0;
    virtual int movementFrame() = 0;
    // Stops the sprite's animation on a frame.
    virtual void movementHoldFrame(int frame) = 0;
    // Restarts the sprite's animation at frame 0 and plays it.
    virtual void movementReplay() = 0;
    virtual void movementSetAnimation(int index) = 0;
    // The index into the game settings' per-kind lists.
    virtual int movementKindIndex() = 0;
    // The main player is in the formation phase of new-path mode.
    virtual bool movementInFormation() = 0;
    // The game scene runs the tutorial.
    virtual bool movementInTutorial() = 0;
    virtual engine2d::CCRect movementVisibleRect() = 0;
};
