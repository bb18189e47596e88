// Whole-file reads and atomic whole-file writes.
//
// A write goes to a temporary file beside the target, is flushed to the disk
// and renamed over it, so a crash, a power cut or a full disk leaves either
// the old file or the new one, never a torn one. Written files are readable
// by the user only.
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

} // namespace engine2d::FileIO
