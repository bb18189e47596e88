// Where the application's folders live on this system.
//
// The bundle (read-only resources) is VELORIN_BUNDLE, else the "bundle" folder
// beside the executable. Documents, Library and Caches sit under
// $XDG_DATA_HOME/velorin and $XDG_CACHE_HOME/velorin (with the usual fallbacks
// under $HOME), or all under VELORIN_HOME when that is set. Every call reads the
// environment afresh, so a test can point VELORIN_HOME at a temporary folder.
// Paths are returned without a trailing slash; the writable folders are created
// on first use.
#pragma once

#include <cstddef>
#include <string>

namespace engine2d::AppFolders {

// Makes a relative VELORIN_HOME absolute against the working folder, so
// that every later reader, whatever folder it resolves paths against, finds
// the same home. Called once at start.
void resolveHome();

std::string bundle();
// The file make-bundle leaves in every bundle it writes.
constexpr const char* kBundleMarker = ".velorin-bundle";
// Why the bundle folder cannot serve (it does not exist, or holds no
// marker), or null when it can.
const char* bundleProblem();
std::string documents();
std::string library();
std::string caches();

// One of the user's own folders by its XDG name ("MUSIC", "PICTURES"): the
// variable XDG_<name>_DIR, else its entry in user-dirs.dirs
// ($XDG_CONFIG_HOME or ~/.config; a quoted path, absolute or starting with
// "$HOME"), else ~/<fallback>. Empty without a home. Not created.
// The list is read only when it is a regular file of at most
// kMaxUserDirsBytes, and never waited on; anything else under its name is
// passed over with one line.
std::string userFolder(const std::string& name, const std::string& fallback);

// user-dirs.dirs names a few folders, a short line each, paths of at most
// PATH_MAX: 64 KiB holds any list a desktop writes many times over.
constexpr size_t kMaxUserDirsBytes = size_t(64) << 10;

// Creates a folder and its missing parents; true when it exists afterwards.
bool makePath(const std::string& path);

} // namespace engine2d::AppFolders
