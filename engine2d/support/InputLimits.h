// The bounds on what the engine takes from a file, kept in one place.
//
// Resources, cache files and the preferences file can be damaged or hostile.
// Every reader counts what it is about to build and refuses input past these
// limits before spending time or memory on it. The limits sit far above what
// the game's own files need.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine2d::InputLimits {

// Bytes of a file read whole into memory, and bytes a parsed file may hold
// once expanded.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

// Containers within containers: the parsers and converters recurse.
constexpr size_t kMaxNesting = 256;

// Items one file may give: nodes of a property list as they are built, a
// shared object counting at every place that refers to it. Some parsers
// grow their lists slowly, so this stays well below where that shows.
constexpr size_t kMaxItems = size_t(1) << 15;

// What the game's track data may put in play. Stage track files and track
// libraries are read as untrusted too: their counts are capped where they
// are read, and the field takes so many fish whatever they ask for.
//
// Fish of one group: the members of a stage track path ("Offset") and the
// tracks of one formation wave.
constexpr size_t kMaxGroupMembers = 64;
// Waves of one track library, and units of one of its screens.
constexpr size_t kMaxLibraryWaves = 64;
// Passes of one formation wave.
constexpr size_t kMaxWaveLoops = 100;
// Fish in play at once.
constexpr size_t kMaxFishInPlay = 256;

// Bitmap fonts: the height of a line of text, in pixels. A label's glyph
// positions are whole pixels, the line height times the number of lines.
constexpr unsigned int kMaxFontLineHeight = 16384;

// Files moved aside because they could not be read: the newest copies of
// one file that are kept, so that repeated damage cannot fill the disk.
constexpr size_t kMaxDamagedCopies = 4;

// Sound effects are decoded whole into memory (music streams instead), and a
// small compressed file can decode to gigabytes: the 16-bit samples one
// effect may hold, all channels counted, a minute of 48 kHz stereo.
constexpr size_t kMaxEffectSamples = size_t(48000) * 2 * 60;

// True when count is within limit. Otherwise writes one line on standard
// error, "velorin: <source>: more than <limit> <unit>; refused".
bool withinLimit(uint64_t count, size_t limit, const char* unit, const std::string& source);

} // namespace engine2d::InputLimits
