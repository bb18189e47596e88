// High-resolution art and the down-scaled copies of sprite-sheet property
// lists.
//
// The bundle holds its art once, at high resolution: "-hd" files for phones,
// "-ipadhd" files for tablets. A high-density screen uses them as they are. On
// a standard-density screen a request for a sheet's plain name is answered
// with a copy of the suffixed sheet in which every rectangle, size and offset
// is halved and the texture name loses its suffix, kept in the caches folder
// "CCTempPlistCache" (the image side lives in CCTextureCacheAddtion).
//
// Cached copies are named by the requested name (see requestName); a name
// that climbs out with ".." is refused, so nothing is ever written outside the
// cache folders. A copy of a sheet is written once and rebuilt when the
// bundle's sheet is newer.
#pragma once

#include <string>

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {

// The device is a tablet.
bool isPad();
// The screen is high-density (content scale 2).
bool isRetina();

class CCFileUitlAddtion {
public:
    // The cache folders, inside the caches folder.
    static constexpr const char* kPlistCacheFolder = "CCTempPlistCache";
    static constexpr const char* kImageCacheFolder = "CCTempImageCache";

    static bool isPad();
    static bool isRetina();
    // "-ipadhd" on a tablet, "-hd" otherwise.
    static const char* deviceSuffix();

    // The bundle holds a resource of that name.
    static bool isFileExist(const char* name);
    // On a high-density screen, the device's suffixed variant of the path when
    // one exists (beside it, or in the bundle); otherwise the path.
    static std::string getDoubleResolutionImage(const std::string& path);

    // Caches/"CCTempPlistCache", created when missing; empty when it cannot be.
    static std::string dirPath();
    static void removeDiskCacheForScreenModifier();
    // Where the copy of a sheet is kept; empty for a name that is refused.
    static std::string pathForDataName(const std::string& name);
    // Writes the bytes as the copy of that name, creating its folders inside
    // the cache; false when nothing was written.
    static bool storePlistDataToCache(const std::string& bytes, const std::string& name);

    static CCRect cutDownScaleRect(const CCRect& rect);
    // "{{2,4},{100,50}}" becomes "{{1, 2}, {50, 25}}".
    static std::string cutDownRectString(const std::string& text);
    static CCSize cutDownScaleSize(const CCSize& size);
    // "{3,-5}" becomes "{1.5, -2.5}".
    static std::string cutDownSzieString(const std::string& text);

    // Builds the down-scaled copy of the sheet named by path from the bundle's
    // sheet with the suffix; false when there is no such sheet or no copy.
    static bool createFileAt(const std::string& path, const std::string& suffix);
    // The resolver behind CCFileUtils::fullPathFromRelativePath.
    static std::string fullPathFromRelativePath(const std::string& path);

    // Shared with the image cache: a folder of the caches folder, prepared
    // like dirPath; and the path of a cached file named by a request, empty
    // when the name is refused.
    static std::string cacheFolder(const char* name);
    static std::string cachedFilePath(const std::string& folder, const std::string& name);
    // The bundle path of a resource, empty when the bundle has none.
    static std::string bundleResource(const std::string& name);
    // The name a request stands for in the bundle and the caches: a relative
    // name as it is; a path inside the bundle or a cache folder, its place
    // there (so the texture named beside the copy of "sheets/fish.plist" is
    // "sheets/fish.png"); any other absolute path, its last component.
    static std::string requestName(const std::string& path);
    // The place of an absolute path inside the bundle or a cache folder;
    // empty for a relative path or one outside them.
    static std::string placeInBundle(const std::string& path);
};

} // namespace engine2d
