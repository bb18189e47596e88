// Whole-file reads and atomic whole-file writes.
//
// A write goes to a temporary file beside the target, is flushed to the disk
// and renamed over it, so a crash, a power cut or a full disk leaves either
// the old file or the new one, never a torn one. Written files are readable
// by the user only. A crash can leave the temporary file behind; it is named
// "<target>.tmp-XXXXXX" (six letters or digits), and the application removes
// such files from its own folders when it starts.
#pragma once

#include "engine2d/support/InputLimits.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine2d::FileIO {

// The bytes of a regular file, for a read mode of fopen ("r", "rb", "rt"; a
// writing mode is refused, the file untouched); false when it cannot be opened, is not a regular file or cannot be
// held in memory. Nothing else is ever waited on: a pipe or a device under
// the name is refused without blocking. A file larger than
// InputLimits::kMaxFileBytes, or than the smaller maxBytes a store of known
// size gives, is refused, with one line on standard error, before anything
// is read.
bool readWholeFile(const std::string& path, const char* mode, std::vector<unsigned char>& bytes,
    size_t maxBytes = InputLimits::kMaxFileBytes);

bool writeFileAtomically(const std::string& path, const void* bytes, size_t length);

// Opens a file of the application's stores and caches for a mode of fopen,
// the way every such file is opened: without blocking (a pipe or a device
// under the name is refused, never waited on), only a regular file, and
// for writing or appending never through a link (symbolic, or a second
// name of a file elsewhere), so nothing outside the application's folders
// is overwritten. Null when refused or when the file cannot be opened; the
// caller reports it. Reading a whole file goes through readWholeFile.
FILE* openFile(const std::string& path, const char* mode);

// The first "<folder>/<stem>-N", N from 1, for which no name of any of the
// extensions is taken, for a file the player is handed (a mail, a shared
// page or picture). Names are looked at, never opened: a link, a folder or a
// pipe under one counts as taken.
std::string nextFreeStem(const std::string& folder, const std::string& stem,
    std::initializer_list<const char*> extensions);

// Gives what stands under `from` the name `to` in the same file system,
// never replacing anything under it, even when another process takes the
// name at the same moment: false, errno EEXIST, when the name is taken.
bool renameWithoutReplacing(const std::string& from, const std::string& to);

// Moves a file that could not be read out of the way, to
// "<path>.unreadable-<n>", n one past the highest number of the path's
// copies, so that each damaged file keeps a copy of its own and the copies
// are ordered by their numbers, whatever the clock says. A name taken by
// anything else (a copy another process made meanwhile, a folder) is passed
// over, never replaced. The copies are the regular files under such names;
// of them only the newest InputLimits::kMaxDamagedCopies are kept, and
// nothing else (a folder, a link) is counted or removed. When the numbers
// run out, the kept copies are numbered again from 1 in their order.
// Companions are the files that belong with the file ("-wal" stands for
// "<path>-wal"): they move under the same number ("<copy>-wal") and go
// with their copy. Returns the copy's path, or empty when the file could
// not be moved.
std::string moveAside(const std::string& path, std::initializer_list<const char*> companions = {});

// Removes the temporary files writeFileAtomically leaves when the process
// dies during a write, from `folder` and the folders below it; nothing else
// is touched. Returns the number removed.
int removeStaleTemporaries(const std::string& folder);

} // namespace engine2d::FileIO
