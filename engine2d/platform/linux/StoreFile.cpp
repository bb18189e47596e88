#include "engine2d/platform/StoreFile.h"

#include "engine2d/platform/FileIO.h"

#include <sys/stat.h>

#include <cerrno>

namespace engine2d::StoreFile {

Read read(const std::string& path, std::vector<unsigned char>& bytes, size_t maxBytes)
{
    // The size is looked at first so that a store past the bound is refused
    // in the store's words, not the general reader's.
    struct stat status;
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? Read::Missing : Read::Failed;
    }
    if (S_ISREG(status.st_mode) && static_cast<size_t>(status.st_size) > maxBytes) {
        return Read::TooLarge;
    }
    return FileIO::readWholeFile(path, "rb", bytes, maxBytes) ? Read::Done : Read::Failed;
}

} // namespace engine2d::StoreFile
