/*
 * Splits and joins slash-separated resource paths by string search alone: each function finds the
 * last "/" or the extension's "." with rfind and slices the text around it, never touching the
 * file system.
 */
#include "engine2d/platform/ResourcePath.h"

namespace engine2d::ResourcePath {

namespace {

    // Where the extension's "." stands, or npos.
    size_t extensionDot(const std::string& path)
    {
        size_t slash = path.rfind('/');
        size_t dot = path.rfind('.');
        // A dot counts only after the last slash: "a.b/c" has its dot at 1 and its slash at 3, so
        // it has no extension; ".hidden" gives the extension "hidden".
        return dot != std::string::npos && (slash == std::string::npos || dot > slash) ? dot
                                                                                       : std::string::npos;
    }

} // namespace

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string lastComponent(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string extensionOf(const std::string& path)
{
    size_t dot = extensionDot(path);
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

// With no extension, substr(0, npos) keeps the whole path.
std::string withoutExtension(const std::string& path) { return path.substr(0, extensionDot(path)); }

std::string withSuffix(const std::string& path, const std::string& suffix)
{
    size_t dot = extensionDot(path);
    if (dot == std::string::npos) {
        return path + suffix;
    }
    // The suffix goes in before the dot: for "img/ship.png" the dot is at 8, giving "img/ship" +
    // "-hd" + ".png".
    return path.substr(0, dot) + suffix + path.substr(dot);
}

std::string join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "/" + name;
}

} // namespace engine2d::ResourcePath
