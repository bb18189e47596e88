// Half-size copies of high-resolution images for standard-density screens,
// kept as PNG files in the caches folder "CCTempImageCache", and the image
// path fallback through which the texture cache finds a readable file.
//
// The "-IPT" marker: an image named "<name>-IPT.<ext>" stands for <name>: on
// a high-density screen the device's suffixed art, elsewhere a halved copy of
// the phone "-hd" art, also on a tablet.
//
// Requests are named as CCFileUitlAddtion::requestName says; names that
// climb out with ".." are refused and never written. A relative name is never
// read from the working folder: art comes from the bundle and the caches.
#pragma once

#include <string>

namespace engine2d {

class CCImage;

class CCTextureCacheAddtion {
public:
    static CCTextureCacheAddtion* sharedCacheAddtion();

    // Caches/"CCTempImageCache", created when missing; empty when it cannot be.
    std::string dirPath();
    // Where the copy of an image is kept; empty for a name that is refused.
    std::string imagePathForImageName(const std::string& name);
    void removeDiskCacheForScreenModifier();
    bool isImageExistWithFileName(const std::string& name);

    // Images are autoreleased; null when there is none.
    // The bundle's image of that name, else the cached copy.
    CCImage* cacheImageForString(const std::string& name);
    // The bundle path of the name; else where its cached copy is (on a
    // high-density screen the copy of the suffixed name), existing or not.
    std::string pathCacheImageForString(const std::string& path);
    // Writes the image as the copy of that name, a PNG whatever the name's
    // extension (so JPEG art is not encoded again and alpha is kept); false
    // when nothing was written.
    bool storeImageToCache(CCImage* image, const std::string& name);
    // Halves the bundle's "-hd" art of the name into the cache.
    CCImage* downScaleImageForImageName(const std::string& name);
    // Halves the bundle's art with the device suffix into the cache; the name,
    // or empty when that art is missing.
    std::string pathDownScaleImageForImageName(const std::string& name);
    // Makes the copy a request needs (when it is missing) and returns where the
    // image is to be read from.
    std::string pathCreateImageForImageName(const std::string& path);
    CCImage* createImageForImageName(const std::string& path);
    bool isImageExistWithFileName(const std::string& name, bool tryToCreate);
    CCImage* LoadLowQualityResource(const std::string& name);
    void removeAllTextures() { }

private:
    CCTextureCacheAddtion() = default;
};

// Texts valid until the end of the current frame.
const char* imageCachePath(const char* path);
const char* imageCreatePath(const char* path);
// The first readable of: the path, its image cache path, its image create
// path; null when none is. The texture cache reads the image from it.
const char* pathForImageWithFallback(const char* path);

} // namespace engine2d
