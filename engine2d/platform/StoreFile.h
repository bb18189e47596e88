// The small stores the engine keeps in the Library folder and reads whole at
// launch, before the first frame: the settings list ("Settings.plist"), the
// preferences list and "UserDefault.xml". Each holds a few dozen short
// entries; a store far larger than that is damaged or planted, and reading it
// would stall the start, so it is refused unread.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine2d::StoreFile {

// The bytes one store may hold. A long-played home's stores hold a few KiB;
// 1 MiB is two orders above that (a served text or two that the game keeps
// fit easily), and parses in milliseconds. A store is never written past it.
constexpr size_t kMaxBytes = size_t(1) << 20;

enum class Read {
    Done,
    // Nothing under the name (a dangling link counts as nothing, and so does
    // a name below something that is not a folder).
    Missing,
    // A regular file past kMaxBytes: not read.
    TooLarge,
    // Something that cannot be read whole: not a regular file, no permission.
    Failed,
};

// Reads the store at path into bytes. Says nothing: what a refused store
// means, and the one line that says so, is the store's own. A small list of
// the desktop's, read the same way, gives its own smaller bound.
Read read(const std::string& path, std::vector<unsigned char>& bytes, size_t maxBytes = kMaxBytes);

} // namespace engine2d::StoreFile
