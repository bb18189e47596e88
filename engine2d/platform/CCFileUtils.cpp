/*
 * Reads whole files into caller-owned byte arrays, resolves resource names to full paths, strips
 * resolution suffixes, and turns property-list files into engine dictionaries and arrays.
 * getFileData keeps the bytes of every ".plist" it reads in a map that lives for the whole
 * process, until purgePlistDataCache empties it. The plist loaders return an empty container
 * rather than null when a file cannot be used. The popup flag is only stored and handed back here.
 */
#include "engine2d/platform/CCFileUtils.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUitlAddtion.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/ResourcePath.h"

namespace engine2d {

namespace {

    // Keyed by the path itself, so two files never share an entry.
    std::unordered_map<std::string, std::vector<unsigned char>>& plistDataCache()
    {
        // Built on first use and shared by every caller.
        static std::unordered_map<std::string, std::vector<unsigned char>> cache;
        return cache;
    }

    bool g_popupNotify = true;

    // Always allocates, even for zero bytes, so a cached empty file still yields a non-null
    // pointer with *size set to 0.
    unsigned char* newCopy(const std::vector<unsigned char>& bytes, unsigned long* size)
    {
        auto* copy = new unsigned char[bytes.size()];
        if (!bytes.empty()) {
            std::memcpy(copy, bytes.data(), bytes.size());
        }
        if (size) {
            *size = bytes.size();
        }
        return copy;
    }

    // Missing files are common and stay silent; a damaged or oversized one is
    // worth a line.
    void reportUnreadable(const std::string& path, const char* kind)
    {
        report("%s holds no property-list %s within the reader's limits", path.c_str(), kind);
    }

} // namespace

unsigned char* CCFileUtils::getFileData(const char* path, const char* mode, unsigned long* size)
{
    if (!path) {
        return nullptr;
    }
    // The extension runs from the last "." of the whole path.
    const char* dot = std::strrchr(path, '.');
    // With a name like "a.plist.bak", the last dot gives ".bak", so that file is not cached.
    bool isPlist = dot && std::strcmp(dot, ".plist") == 0;
    auto& cache = plistDataCache();
    if (isPlist) {
        auto cached = cache.find(path);
        if (cached != cache.end()) {
            // A hit returns a fresh copy whatever mode is passed, and the file is not read again.
            return newCopy(cached->second, size);
        }
    }
    std::vector<unsigned char> bytes;
    if (!FileIO::readWholeFile(path, mode, bytes)) {
        return nullptr;
    }
    unsigned char* result = newCopy(bytes, size);
    if (isPlist) {
        // The copy is made before the move, so the caller's array and the cached bytes are
        // separate.
        cache.emplace(path, std::move(bytes));
    }
    return result;
}

void CCFileUtils::purgePlistDataCache() { plistDataCache().clear(); }

const char* CCFileUtils::fullPathFromRelativePath(const char* relativePath)
{
    if (!CCAssert(relativePath, "the resource name must not be null")) {
        // Reached only when CCAssert reports failure; callers then get an empty path.
        return "";
    }
    std::string path = CCFileUitlAddtion::fullPathFromRelativePath(relativePath);
    return CCString::create(path.c_str())->getCString();
}

const char* CCFileUtils::fullPathFromRelativeFile(const char* fileName, const char* relativeFile)
{
    std::string path = fullPathFromRelativePath(relativeFile);
    // With no "/" in the path, rfind gives npos, npos + 1 wraps to 0, and the whole path is
    // erased, so only fileName remains.
    path.erase(path.rfind('/') + 1);
    path += fileName ? fileName : "";
    return CCString::create(path.c_str())->getCString();
}

void CCFileUtils::removeResolutionSuffix(std::string& path)
{
    const DeviceProfile& device = deviceProfile();
    bool doubleScale = device.contentScale == 2.0f;
    // For example, a tablet at scale 2 gets "-ipadhd"; a phone at scale 1 gets no suffix and the
    // path is left unchanged.
    std::string suffix = device.tablet ? (doubleScale ? "-ipadhd" : "-ipad") : (doubleScale ? "-hd" : "");
    if (suffix.empty()) {
        return;
    }
    size_t nameStart = path.rfind('/');
    nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
    // The search is limited to the last component, so "x-hd/y-hd.png" on a scale-2 phone becomes
    // "x-hd/y.png". The loop removes every occurrence.
    for (size_t at; (at = path.find(suffix, nameStart)) != std::string::npos;) {
        path.erase(at, suffix.size());
    }
}

bool CCFileUtils::isBundleFileExist(const char* path)
{
    if (!path) {
        return false;
    }
    // The variant is chosen by tablet or phone alone; contentScale plays no part here.
    std::string variant = ResourcePath::withSuffix(path, deviceProfile().tablet ? "-ipadhd" : "-hd");
    return !CCFileUitlAddtion::bundleResource(path).empty()
        || !CCFileUitlAddtion::bundleResource(variant).empty();
}

std::string CCFileUtils::getWriteablePath() { return AppFolders::library() + "/"; }

std::string CCFileUtils::bundlePathForJsonFile(const char* name)
{
    return name ? CCFileUitlAddtion::bundleResource(std::string(name) + ".json") : std::string();
}

CCDictionary* CCFileUtils::dictionaryWithContentsOfFile(const char* fileName)
{
    std::string path = fullPathFromRelativePath(fileName);
    std::vector<unsigned char> bytes;
    CCDictionary* dictionary = nullptr;
    if (FileIO::readWholeFile(path, "rb", bytes)) {
        dictionary = PropertyList::parseDictionary(bytes.data(), bytes.size());
        if (!dictionary) {
            // A file that cannot be read stays silent; only bytes that do not parse are reported.
            reportUnreadable(path, "dictionary");
        }
    }
    return dictionary ? dictionary : new CCDictionary();
}

CCArray* CCFileUtils::arrayWithContentsOfFile(const char* fileName)
{
    // Only the bundle is searched, unlike the dictionary loader, which goes through
    // fullPathFromRelativePath.
    std::string path = CCFileUitlAddtion::bundleResource(fileName ? fileName : "");
    std::vector<unsigned char> bytes;
    CCArray* array = nullptr;
    if (!path.empty() && FileIO::readWholeFile(path, "rb", bytes)) {
        array = PropertyList::parseArray(bytes.data(), bytes.size());
        if (!array) {
            reportUnreadable(path, "array");
        }
    }
    return array ? array : new CCArray();
}

bool CCFileUtils::getPopupNotify() { return g_popupNotify; }

void CCFileUtils::setPopupNotify(bool notify) { g_popupNotify = notify; }

} // namespace engine2d
