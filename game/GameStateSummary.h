// One line that tells where a run stands, for scripted runs and their tests
// to read: the running scene's kind, the main player's coins as play has
// them (the counter on the screen), the fish in play by kind (from the fish
// pools), the bullets and nets in the scene, and the coins of the player's
// record as the store holds it (what a launch now would start with).
//
//     state: scene=1 coins=230 fish=3 SharkActor=2 LanternActor=1 bullets=0 nets=1 saved=200
//
// scene is 0 when no framework scene runs (or the scene is not a game scene,
// which answers 0); only kinds with fish in play are listed. coins and saved
// differ by what play has not saved yet: all of it before the tutorial is
// done (nothing is kept before), the last seconds of play after it (the
// autosave's, and the run's end saves the player once more). saved is none
// when the store has no record to read.
#pragma once

#include <string>

namespace GameStateSummary {

std::string line();
// The line's two halves, for a caller that reads the store after a save
// of its own: play as it stands ("state: ... nets=1"), and the store's
// coins ("saved=200").
std::string inPlay();
std::string saved();

} // namespace GameStateSummary
