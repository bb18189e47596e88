// The movements with which the menus' panels arrive and leave.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCFiniteTimeAction;
class CCNode;
}

// Stops the node's actions, then drops it onto the target: a fall to 10
// points above it (below with the flag) eased in, a small jump onto it, a
// rise of 5 points and a settle; then the end action, if any.
void runDropInAction(
    engine2d::CCNode* node, const engine2d::CCPoint& target, engine2d::CCFiniteTimeAction* end, bool fromBelow);
// Stops the node's actions, then dips it 5 points below the start (above
// with the flag), jumps it back, waits 0.1 s and moves it to the target;
// then the end action, if any.
void runBounceAwayAction(engine2d::CCNode* node, const engine2d::CCPoint& start, const engine2d::CCPoint& target,
    engine2d::CCFiniteTimeAction* end, bool upward);

// What a panel opened from the start menu undoes as it goes, when the shown
// scene is the main menu: the scene's panel-open flag clears, the start menu
// (tag 1 on the scene's main layer) shows again, the sparkles' copy and the
// dimmer under the panel (tag 19902) go.
void restoreMenuUnderPanel();
// The name of the picture or sheet for this language and resolution.
std::string resolvedName(const char* name);
// The menus' button click.
void playButtonSound();
