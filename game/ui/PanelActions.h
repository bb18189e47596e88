// The two movements the side panels share: a drop onto a point with a small
// settling jump, and a bounce that lifts a panel off its point and carries it
// away. The direction flag turns both upside down (a panel that hangs from
// the top of the screen settles from below).
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCFiniteTimeAction;
class CCNode;
}

// Stops the node's actions, then: a move to 10 points above the target (below
// with the flag), a jump onto it, a settle 5 points off it and onto it; the
// end action, when given, runs last.
void runDropInAction(engine2d::CCNode* node, const engine2d::CCPoint& target,
    engine2d::CCFiniteTimeAction* endAction, bool flag);

// Stops the node's actions, then: a dip 5 points below the start (above with
// the flag), a jump back onto it, a pause and a move to the target; the end
// action, when given, runs last.
void runBounceAwayAction(engine2d::CCNode* node, const engine2d::CCPoint& start,
    const engine2d::CCPoint& target, engine2d::CCFiniteTimeAction* endAction, bool flag);

// What a panel opened from the start menu undoes as it goes, when the shown
// scene is the main menu: the scene's panel-open flag clears, the start menu
// (tag 1 on the scene's main layer) shows again, the sparkles' copy and the
// dimmer under the panel (tag 19902) go.
void restoreMenuUnderPanel();

// The name of the picture or sheet for this language and resolution.
std::string resolvedName(const char* name);
// The menus' button click.
void playButtonSound();
