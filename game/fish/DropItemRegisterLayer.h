// The layer the special fish's drops fly in, over the play field; the game
// scene's interface puts it in the scene. Each drop is a child layer that
// goes when its flight has ended. It lives as long as the game scene.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class DropItemRegisterLayer : public engine2d::CCLayer {
public:
    static constexpr int kSceneZ = 110;

    // Made on first use.
    static DropItemRegisterLayer* sharedDropItemRegisterLayer();
    // The drops in flight end and the layer goes; the next use makes a new
    // one. The scene's schedule does this as it stops.
    static void purgeSharedDropItemRegisterLayer();

    // A gem flies from the point to the gem counter and adds one gem.
    void dropGems(const engine2d::CCPoint& point);
    // Energy flies from the point to the bottom of the screen and charges
    // the laser.
    void dropEnergy(const engine2d::CCPoint& point);
};
