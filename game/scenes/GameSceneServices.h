// What the game scene asks of the application shell and the online services
// when it is set up and left: the first game's tutorial, the free-cannon
// button and free cannons, a due daily-reward board, the fixed banner ad and
// the account's save. Those
// layers install their implementation at start-up; until then every call
// does nothing and answers "nothing due" (and tests install fakes).
#pragma once

#include "game/ports/Port.h"

namespace engine2d {
class CCNode;
}

class GameSceneBase;

class GameSceneServices : public Port<GameSceneServices> {
public:
    // Runs the tutorial session in the scene; false when no tutorial is
    // installed, and the scene then plays its normal rounds.
    virtual bool startTutorial(GameSceneBase& /*scene*/) { return false; }
    // Starts the free-cannon button afresh for a new scene.
    virtual void resetFreeWeaponButton() { }
    // Equips the free cannon of the current level when one is available.
    virtual void equipAvailableFreeWeapon() { }
    // A daily-reward board when a reward is due (autoreleased), or null.
    virtual engine2d::CCNode* createRewardLayerIfDue() { return nullptr; }
    virtual void requestFixedAdWithDelay(float /*seconds*/) { }
    // Saves the player's data to the account, when signed in.
    virtual void userCenterLoginAndSaveUserData() { }
};
