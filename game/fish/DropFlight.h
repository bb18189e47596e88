// The flight both drops make: a straight line at a steady speed, the
// picture turned along it and its particle turned back, then the arrival.
#pragma once

#include "engine2d/actions/CCActionInstant.h"
#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCNode;
}

class PlaySession;

namespace DropFlight {

// The running game scene's session, or null outside one.
PlaySession* gameSession();
// The sprite turns towards the target (the particle back again) and moves
// there at the speed, then the arrival is called.
void fly(engine2d::CCNode* sprite, engine2d::CCNode* particle, const engine2d::CCPoint& target, float speed,
    engine2d::CCObject* arrival, engine2d::SEL_CallFunc onArrive);
// The drop layer and what flew in it go.
void finish(engine2d::CCNode* layer);

} // namespace DropFlight
