// Whole-file reads and atomic whole-file writes.
//
// A write goes to a temporary file beside the target, is flushed to the disk
// and renamed over it, so a crash, a power cut or a full disk leaves either
// the old file or the new one, never a torn one. Written files are readable
// by the user only. A crash can leave the temporary file behind; it is named
// "<target>.tmp-XXXXXX" (six letters or digits), and the application removes
// such files from its own folders when it starts.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine2d::FileIO {

// The bytes of a regular file opened with the given fopen mode; false when
// it cannot be opened, is not a regular file or cannot be held in memory.
// A file larger than InputLimits::kMaxFileBytes is refused, with one line on
// standard error, before anything is read.
bool readWholeFile(const std::string& path, const char* mode, std::vector<unsigned char>& bytes);

bool writeFileAtomically(const std::string& path, const void* bytes, size_t length);

// Removes the temporary files writeFileAtomically leaves when the process
// dies during a write, from `folder` and the folders below it; nothing else
// is touched. Returns the number removed.
int removeStaleTemporaries(const std::string& folder);

} // namespace engine2d::FileIO
