// One line that tells where a run stands, for scripted runs and their tests
// to read: the running scene's kind, the main player's coins, the fish in
// play by kind (from the fish pools), and the bullets and nets in the scene.
//
//     state: scene=1 coins=200 fish=3 SharkActor=2 LanternActor=1 bullets=0 nets=1
//
// scene is 0 when no framework scene runs (or the scene is not a game scene,
// which answers 0); only kinds with fish in play are listed.
#pragma once

#include <string>

namespace GameStateSummary {

std::string line();

} // namespace GameStateSummary
