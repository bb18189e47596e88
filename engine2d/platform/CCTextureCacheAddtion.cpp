/*
 * Keeps half-size PNG copies of bundle art in a caches folder and maps image requests to paths
 * where a readable file can be found. Requests are resolved in order: the bundle first, then the
 * cache, and when needed a copy is made by loading the bundle's suffixed art, halving it, and
 * writing it under the requested name. Names carrying the "-IPT" marker are rewritten to a
 * suffixed name before lookup. pathForImageWithFallback ties these together for the texture cache,
 * trying the given path, then the cache path, then the create path.
 */
#include "engine2d/platform/CCTextureCacheAddtion.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/ResourcePath.h"
#include "engine2d/platform/UIImageExt.h"

namespace engine2d {

namespace fs = std::filesystem;
using namespace ResourcePath;

namespace {

    constexpr const char* kMarker = "-IPT";

    // An autoreleased image of the file, or null.
    CCImage* loadImage(const std::string& path)
    {
        std::vector<unsigned char> bytes;
        // An empty file counts as missing, so the decoder never sees zero bytes.
        if (path.empty() || !FileIO::readWholeFile(path, "rb", bytes) || bytes.empty()) {
            return nullptr;
        }
        auto* image = new CCImage();
        if (!image->initWithImageData(bytes.data(), static_cast<int>(bytes.size()))) {
            // On a failed decode the new image is released at once, so nothing is left in the
            // autorelease pool.
            image->release();
            return nullptr;
        }
        image->autorelease();
        return image;
    }

    // Art comes from the bundle and the caches, both named by absolute paths; a
    // relative name is one the bundle lacks, and the working folder is no place
    // to look for it.
    bool isReadable(const std::string& path)
    {
        std::error_code error;
        // Short-circuits: a relative path never reaches the filesystem, and a folder or missing
        // file is never opened.
        FILE* file = !isAbsolute(path) || !fs::is_regular_file(path, error) ? nullptr
                                                                            : std::fopen(path.c_str(), "rb");
        if (file) {
            std::fclose(file);
        }
        return file != nullptr;
    }

    const char* frameText(const std::string& text) { return CCString::create(text.c_str())->getCString(); }

} // namespace

CCTextureCacheAddtion* CCTextureCacheAddtion::sharedCacheAddtion()
{
    static CCTextureCacheAddtion shared;
    return &shared;
}

std::string CCTextureCacheAddtion::dirPath()
{
    return CCFileUitlAddtion::cacheFolder(CCFileUitlAddtion::kImageCacheFolder);
}

std::string CCTextureCacheAddtion::imagePathForImageName(const std::string& name)
{
    return CCFileUitlAddtion::cachedFilePath(dirPath(), name);
}

void CCTextureCacheAddtion::removeDiskCacheForScreenModifier()
{
    std::error_code error;
    // Removes the whole folder with everything in it; errors go to error_code and are ignored.
    fs::remove_all(AppFolders::caches() + "/" + CCFileUitlAddtion::kImageCacheFolder, error);
}

bool CCTextureCacheAddtion::isImageExistWithFileName(const std::string& name)
{
    std::string path = imagePathForImageName(name);
    std::error_code error;
    // A refused name gives an empty path and counts as absent without touching the disk.
    return !path.empty() && fs::exists(path, error);
}

CCImage* CCTextureCacheAddtion::cacheImageForString(const std::string& name)
{
    std::string inBundle = CCFileUitlAddtion::bundleResource(CCFileUitlAddtion::requestName(name));
    if (!inBundle.empty()) {
        return loadImage(inBundle);
    }
    // Bundle art takes precedence, so a stale cached copy is never returned while the bundle still
    // has the image.
    return loadImage(imagePathForImageName(name));
}

std::string CCTextureCacheAddtion::pathCacheImageForString(const std::string& path)
{
    std::string name = CCFileUitlAddtion::requestName(path);
    std::string inBundle = CCFileUitlAddtion::bundleResource(name);
    if (!inBundle.empty()) {
        return inBundle;
    }
    if (CCFileUitlAddtion::isRetina()) {
        std::string suffix = CCFileUitlAddtion::isPad() ? "-ipadhd." : "-hd.";
        // Only the last component is kept, so on a phone retina screen "ui/btn.png" becomes
        // "btn-hd.png" before the cache path is built.
        name = withoutExtension(lastComponent(name)) + suffix + extensionOf(name);
    }
    return imagePathForImageName(name);
}

bool CCTextureCacheAddtion::storeImageToCache(CCImage* image, const std::string& name)
{
    std::string path = imagePathForImageName(name);
    // The folder is created before writing; a null image or refused name stops the chain before
    // any filesystem work.
    return image && !path.empty() && AppFolders::makePath(folderOf(path))
        && image->saveToPng(path.c_str(), false);
}

namespace {

    // Halves the bundle's art of the name with the suffix and keeps the result
    // under the name.
    CCImage* downScale(CCTextureCacheAddtion& cache, const std::string& name, const char* suffix)
    {
        std::string art = withSuffix(CCFileUitlAddtion::requestName(name), suffix);
        CCImage* source = loadImage(CCFileUitlAddtion::bundleResource(art));
        CCImage* halved
            = source ? UIImageExt::resizedImageByScale(source, 0.5f, UIImageExt::kQualityLow) : nullptr;
        if (halved) {
            // The copy is stored under the requested name, not under the suffixed art's name, and
            // a failed store still returns the halved image.
            cache.storeImageToCache(halved, name);
        }
        return halved;
    }

} // namespace

CCImage* CCTextureCacheAddtion::downScaleImageForImageName(const std::string& name)
{
    return downScale(*this, name, "-hd");
}

std::string CCTextureCacheAddtion::pathDownScaleImageForImageName(const std::string& name)
{
    // The halved image is used only as a success test; the autorelease pool reclaims it.
    return downScale(*this, name, CCFileUitlAddtion::deviceSuffix()) ? name : std::string();
}

namespace {

    // "<folder>/<core>-IPT.<ext>" stands for "<folder>/<core><suffix>.<ext>";
    // empty for a name without the marker.
    std::string unmarked(const std::string& path, const char* suffix)
    {
        std::string base = withoutExtension(lastComponent(path));
        if (!base.ends_with(kMarker)) {
            return std::string();
        }
        // For example, "art/btn-IPT.png" with "-hd" gives "art/btn-hd.png"; with "" it gives
        // "art/btn.png".
        std::string core = base.substr(0, base.size() - std::string(kMarker).size()) + suffix;
        return join(folderOf(path), core + "." + extensionOf(path));
    }

    // A marked request without high-resolution art of its own is served by the
    // phone art, halved into the cache once.
    void halveWhenMissing(CCTextureCacheAddtion& cache, const std::string& target)
    {
        // A target already ending in "-hd" is phone art in its own right and is never halved.
        // Otherwise the cache probe decodes the whole image just to test that it exists.
        if (!withoutExtension(lastComponent(target)).ends_with("-hd") && !cache.cacheImageForString(target)) {
            cache.downScaleImageForImageName(target);
        }
    }

} // namespace

std::string CCTextureCacheAddtion::pathCreateImageForImageName(const std::string& path)
{
    bool retina = CCFileUitlAddtion::isRetina();
    std::string target = unmarked(path, retina ? CCFileUitlAddtion::deviceSuffix() : "");
    if (!target.empty()) {
        halveWhenMissing(*this, target);
        return pathCacheImageForString(target);
    }
    if (!retina) {
        std::string name = CCFileUitlAddtion::requestName(path);
        pathDownScaleImageForImageName(name);
        return imagePathForImageName(name);
    }
    // A retina request without the marker gets a bare file name, such as "btn-ipadhd.png" on a
    // tablet. The name is relative, so isReadable never accepts it.
    return withoutExtension(lastComponent(path)) + (CCFileUitlAddtion::isPad() ? "-ipadhd." : "-hd.")
        + extensionOf(path);
}

CCImage* CCTextureCacheAddtion::createImageForImageName(const std::string& path)
{
    bool retina = CCFileUitlAddtion::isRetina();
    bool pad = CCFileUitlAddtion::isPad();
    std::string target = unmarked(path, retina && !pad ? "-hd" : "");
    if (target.empty()) {
        // Without the marker, only a non-retina phone gets an image back. A marked request may
        // write a cached copy but always returns null.
        return !pad && !retina ? downScaleImageForImageName(path) : nullptr;
    }
    halveWhenMissing(*this, target);
    return nullptr;
}

bool CCTextureCacheAddtion::isImageExistWithFileName(const std::string& name, bool tryToCreate)
{
    if (isImageExistWithFileName(name)) {
        return true;
    }
    CCImage* image = tryToCreate ? createImageForImageName(name) : nullptr;
    // The image is written again under the name, and the result of that write decides the answer.
    return image && storeImageToCache(image, name);
}

CCImage* CCTextureCacheAddtion::LoadLowQualityResource(const std::string& name)
{
    return createImageForImageName(name);
}

const char* imageCachePath(const char* path)
{
    CCTextureCacheAddtion* cache = CCTextureCacheAddtion::sharedCacheAddtion();
    // A null path becomes an empty text rather than a null pointer.
    return frameText(path ? cache->pathCacheImageForString(path) : "");
}

const char* imageCreatePath(const char* path)
{
    CCTextureCacheAddtion* cache = CCTextureCacheAddtion::sharedCacheAddtion();
    return frameText(path ? cache->pathCreateImageForImageName(path) : "");
}

const char* pathForImageWithFallback(const char* path)
{
    if (!path) {
        return nullptr;
    }
    if (isReadable(path)) {
        // Returns the caller's own pointer here; the later candidates are frame texts instead.
        return path;
    }
    if (const char* cached = imageCachePath(path); isReadable(cached)) {
        return cached;
    }
    if (const char* created = imageCreatePath(path); isReadable(created)) {
        return created;
    }
    return nullptr;
}

} // namespace engine2d
