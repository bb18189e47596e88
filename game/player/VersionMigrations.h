// The data migrations run at every launch once the player record is loaded:
// the play time matching the titles earned by achievements for players who
// come from an older version (once), and the current and previous
// application versions (whenever the version changes). The gem count's move
// to its current key runs as the player is prepared for the launch.
//
// None of them loses data: play time is never lowered, and each guard key is
// written only after the data it guards.
#pragma once

#include <string>

// Told by the launch whether the shell's first-open time was still 0.
void setFirstLaunchFlag(bool first);
bool isFirstLaunch();

// Runs the title play-time migration, then records the version.
void runVersionMigrations();
void migrateTitlePlayTime();
void recordGameVersion();

// Compares two versions by their dot-separated numbers ("1.10.0" is newer
// than "1.7.7"); missing parts count as 0. An empty or malformed version
// (anything but digits and dots) is older than any well-formed one. Less
// than 0, 0 or more than 0, as a is older, the same or newer than b.
int compareVersions(const std::string& a, const std::string& b);
