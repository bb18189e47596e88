// What the fish need from the play around them that is built beside them:
// the game scene's lower layer and its prompts, the chest round, the net and
// particle factory, the poison net of the confusion shells, the two-player
// scene's coin counters, the fish groups and the game controller's mark. The
// owners install their implementation with the play session; until then every
// call does nothing and answers "nothing there", so a fish works on its own
// (and tests install fakes).
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "game/ports/Port.h"

namespace engine2d {
class CCNode;
}

class BaseFishActorBase;
class FishNetActorBase;

class FishServices : public Port<FishServices> {
public:
    // The game scene's layer under the fish (z 5), where the effects that
    // follow fish go; null puts them on the scene's main layer.
    virtual engine2d::CCNode* lowerLayer() { return nullptr; }
    // The scene is between rounds, letting the formation waves swim.
    virtual bool isSceneFormationPhase() { return false; }
    // The scene runs the tutorial: fish circling the centre keep circling.
    virtual bool isSceneTutorial() { return false; }
    // The game controller's mark; 3 while the pause menu is shown.
    virtual int gameControllerMark() { return 0; }

    // Prompts of the game scene.
    virtual void showLevelUpPrompt() { }
    virtual void showBigCatchBanner(const engine2d::CCPoint& /*at*/) { }
    // Where the chest round's chest of a caught chest fish comes from.
    virtual void setChestOrigin(int /*chestVariant*/, const engine2d::CCPoint& /*at*/) { }
    // The two-player scene's coin counters (seat 0 and seat 1).
    virtual void addFightPlayerCoins(int /*seat*/, int /*coins*/) { }

    // The net and particle factory: a net opened at a point, not yet in the
    // scene, or null; and the particle that goes with a net.
    virtual FishNetActorBase* createFishNet(const engine2d::CCPoint& /*at*/, int /*level*/, int /*shellKind*/,
        int /*seat*/, int /*passive*/, int /*reserved*/)
    {
        return nullptr;
    }
    virtual engine2d::CCNode* createNetParticle(FishNetActorBase* /*net*/) { return nullptr; }
    // The confusion shells' poison net (level 7) opened at a point and in
    // play, or null.
    virtual FishNetActorBase* spawnPoisonNet(const engine2d::CCPoint& /*at*/) { return nullptr; }

    // A fish has left play (caught or gone off screen): the fish groups keep
    // their own counts by it.
    virtual void fishLeftPlay(BaseFishActorBase* /*fish*/) { }
};
