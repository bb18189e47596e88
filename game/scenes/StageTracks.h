// The fish tracks of a stage: the track files the road into a stage loads
// into the fish groups' track dictionary. The loading scene's track step is
// `addTrackFile`; `loadStageTracks` loads a stage's whole list where a stage
// is opened directly (the tests and benchmarks of play).
#pragma once

#include <string>

// Loads one track file ("Track<list>_<n>.plist", its top-level entries
// being paths) by its plain resource name, scales each path's member
// offsets, radius pairs and speed by the settings' track scale, and stores
// it in the track dictionary under "Track<n>": the text between the name's
// first "_" and its last ".plist". A file that does not load is skipped; a
// name without both marks raises the assertion box and stores nothing.
// False when nothing was stored.
bool addTrackFile(const std::string& name);

// "Track<list>_<n>.plist" for n = 1 to 15 and 21 to 25, list 2 for stage 2
// and list 1 otherwise.
void loadStageTracks(int stage);
