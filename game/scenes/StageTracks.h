// The fish tracks of a stage, put into the fish groups' track dictionary the
// way the road into a stage does: "Track<list>_<n>.plist" for n = 1 to 15
// and 21 to 25 under the key "Track<n>", list 2 for stage 2 and list 1
// otherwise. A file that does not load is skipped. Used where a stage is
// opened directly (the harness, the tests of play).
#pragma once

void loadStageTracks(int stage);
