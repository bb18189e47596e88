/*
 * Resolves a sound path: an absolute path passes through, and a relative one is joined onto the
 * bundle folder.
 */
#include "audio/platform/CDUtilities.h"

#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/ResourcePath.h"

#include <sys/stat.h>

namespace engine2d::audio::CDUtilities {

std::string fullPathFromRelativePath(const std::string& path)
{
    if (ResourcePath::isAbsolute(path)) {
        return path;
    }
    std::string full = ResourcePath::join(AppFolders::bundle(), path);
    struct stat info { };
    // The joined path is used only for an existing regular file, so a folder or missing file
    // returns the path as given.
    if (stat(full.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return full;
    }
    return path;
}

} // namespace engine2d::audio::CDUtilities
