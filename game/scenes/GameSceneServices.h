// What the game scene asks of the first game's tutorial, which is built
// beside it and installs itself at start-up; until then no tutorial runs
// (and tests install fakes).
#pragma once

#include "game/ports/Port.h"

class GameSceneBase;

class GameSceneServices : public Port<GameSceneServices> {
public:
    // Runs the tutorial session in the scene; false when no tutorial is
    // installed, and the scene then plays its normal rounds.
    virtual bool startTutorial(GameSceneBase& /*scene*/) { return false; }
};
