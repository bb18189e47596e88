/*
 * Resolves resource requests against the bundle and two cache folders, and builds half-scale
 * copies of sprite-sheet plists for standard-density screens. fullPathFromRelativePath looks in
 * the bundle first. For a plist on a screen that is not retina and whose name lacks the device
 * suffix, it asks createFileAt for a halved copy and returns that copy's cache path. createFileAt
 * parses the suffixed bundle sheet and rewrites its geometry strings at half size through the
 * halvedSheet, halvedFrames and halvedFrame helpers, then stores the result as XML under dirPath.
 * Every cached file is named through requestName and cachedFilePath, which refuses any ".."
 * component.
 */
#include "engine2d/platform/CCFileUitlAddtion.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/ResourcePath.h"

namespace engine2d {

namespace fs = std::filesystem;
using namespace ResourcePath;

namespace {

    bool isRegularFile(const std::string& path)
    {
        std::error_code error;
        // The error_code overload reports a missing or unreadable path as false instead of
        // throwing.
        return fs::is_regular_file(path, error);
    }

    // Bundle paths are absolute even when VELORIN_BUNDLE is relative: a relative
    // path is a request, never a place to read from.
    std::string bundleFolder()
    {
        std::error_code error;
        fs::path folder = fs::absolute(AppFolders::bundle(), error);
        // If absolute() fails, the configured bundle folder is returned exactly as given.
        return error ? AppFolders::bundle() : folder.string();
    }

    // The path below the folder, or empty when it is not inside it.
    std::string placeInside(const std::string& path, const std::string& folder)
    {
        // There must be a '/' right after the folder and at least one character after that: for
        // folder "/a/b", both "/a/bc/x" and "/a/b/" give empty, while "/a/b/x.png" gives "x.png".
        if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0
            || path[folder.size()] != '/') {
            return std::string();
        }
        return path.substr(folder.size() + 1);
    }

    // A copy stays while it is at least as new as the bundle file it was made from.
    bool isUpToDate(const std::string& copy, const std::string& source)
    {
        std::error_code error;
        auto copyTime = fs::last_write_time(copy, error);
        // A copy that is missing, or is not a regular file, is never up to date, so it gets
        // rebuilt.
        if (error || !fs::is_regular_file(copy, error)) {
            return false;
        }
        auto sourceTime = fs::last_write_time(source, error);
        // A source time that cannot be read also counts as stale; equal times count as up to date.
        return !error && copyTime >= sourceTime;
    }

    std::string shortestText(float value)
    {
        char text[32];
        // to_chars with no format gives the shortest text that reads back to the same float, so
        // 1.5f becomes "1.5" and 50.0f becomes "50".
        auto result = std::to_chars(text, text + sizeof text, value);
        return std::string(text, result.ptr);
    }

    std::string pairText(float first, float second)
    {
        // Appended piece by piece: GCC 12 warns about a copy that cannot overlap
        // in "{" + std::string (-Wrestrict).
        std::string text = "{";
        text += shortestText(first);
        text += ", ";
        text += shortestText(second);
        text += '}';
        return text;
    }

    void setText(CCDictionary* dictionary, const std::string& key, const std::string& text)
    {
        // The reference taken by new is released right after the store, the same
        // store-then-release step used for every freshly made object in this file.
        auto* string = new CCString(text.c_str());
        dictionary->setObject(string, key);
        string->release();
    }

    // Rectangles, then sizes, points and offsets (all "{a,b}"), halved.
    bool halvedGeometry(const char* text, std::string& halved)
    {
        // A rect counts only when both its width and height are nonzero; otherwise the text is
        // tried as a pair, which counts when either part is nonzero, so a pair of zeros is left as
        // written.
        CCRect rect = CCRectFromString(text);
        if (rect.size.width != 0 && rect.size.height != 0) {
            halved = CCFileUitlAddtion::cutDownRectString(text);
            return true;
        }
        CCSize size = CCSizeFromString(text);
        if (size.width != 0 || size.height != 0) {
            halved = CCFileUitlAddtion::cutDownSzieString(text);
            return true;
        }
        return false;
    }

    CCDictionary* halvedFrame(CCDictionary* frame)
    {
        auto* out = new CCDictionary();
        // Every string value that parses as geometry is halved, whatever its key; all other values
        // are stored as the same object.
        for (const CCDictElement& element : *frame) {
            auto* text = dynamic_cast<CCString*>(element.getObject());
            std::string halved;
            if (text && halvedGeometry(text->getCString(), halved)) {
                setText(out, element.getStrKey(), halved);
            } else {
                out->setObject(element.getObject(), element.getStrKey());
            }
        }
        return out;
    }

    CCDictionary* halvedFrames(CCDictionary* frames)
    {
        auto* out = new CCDictionary();
        for (const CCDictElement& element : *frames) {
            auto* frame = dynamic_cast<CCDictionary*>(element.getObject());
            // Only string-keyed frame dictionaries are rewritten; anything else under "frames" is
            // shared unchanged.
            if (frame && frame->keyType() == CCDictionary::KeyType::String) {
                CCDictionary* halved = halvedFrame(frame);
                out->setObject(halved, element.getStrKey());
                halved->release();
            } else {
                out->setObject(element.getObject(), element.getStrKey());
            }
        }
        return out;
    }

    std::string withoutAll(std::string text, const std::string& part)
    {
        // The search restarts from the beginning after each erase, so pieces that join into a new
        // match are removed too: "fish-hd.png" becomes "fish.png", and "a-h-hdd" becomes "a". An
        // empty part returns the text unchanged instead of looping forever.
        for (size_t at; !part.empty() && (at = text.find(part)) != std::string::npos;) {
            text.erase(at, part.size());
        }
        return text;
    }

    CCDictionary* halvedMetadata(CCDictionary* metadata, const std::string& suffix)
    {
        auto* out = new CCDictionary();
        for (const CCDictElement& element : *metadata) {
            std::string key = element.getStrKey();
            auto* text = dynamic_cast<CCString*>(element.getObject());
            // Both texture-name keys lose every occurrence of the suffix, and "size" is halved the
            // same way a frame size is.
            if (text && (key == "realTextureFileName" || key == "textureFileName")) {
                setText(out, key, withoutAll(text->getCString(), suffix));
            } else if (text && key == "size") {
                setText(out, key, CCFileUitlAddtion::cutDownSzieString(text->getCString()));
            } else {
                out->setObject(element.getObject(), key);
            }
        }
        return out;
    }

    // The sheet with its frames and metadata halved, the other entries as they
    // are and in their order; null when it has no frames.
    CCDictionary* halvedSheet(CCDictionary* source, const std::string& suffix)
    {
        // Without a string-keyed "frames" dictionary the result is null, so createFileAt writes
        // nothing and returns false.
        auto* frames = dynamic_cast<CCDictionary*>(source->objectForKey("frames"));
        if (!frames || frames->keyType() != CCDictionary::KeyType::String) {
            return nullptr;
        }
        auto* out = new CCDictionary();
        // The source is walked in its own order, so the copy keeps that order; only "frames" and a
        // string-keyed "metadata" are replaced.
        for (const CCDictElement& element : *source) {
            std::string key = element.getStrKey();
            auto* metadata = dynamic_cast<CCDictionary*>(element.getObject());
            CCDictionary* changed = nullptr;
            if (key == "frames") {
                changed = halvedFrames(frames);
            } else if (key == "metadata" && metadata
                && metadata->keyType() == CCDictionary::KeyType::String) {
                changed = halvedMetadata(metadata, suffix);
            }
            out->setObject(changed ? changed : element.getObject(), key);
            if (changed) {
                changed->release();
            }
        }
        return out;
    }

} // namespace

bool isPad() { return deviceProfile().tablet; }

// Any content scale of 2 or more counts as retina, including 3.
bool isRetina() { return deviceProfile().contentScale >= 2.0f; }

// The engine2d:: prefix is required because, inside the class, the unqualified name would call
// this member itself.
bool CCFileUitlAddtion::isPad() { return engine2d::isPad(); }

bool CCFileUitlAddtion::isRetina() { return engine2d::isRetina(); }

const char* CCFileUitlAddtion::deviceSuffix() { return isPad() ? "-ipadhd" : "-hd"; }

std::string CCFileUitlAddtion::bundleResource(const std::string& name)
{
    // An absolute name is not a bundle name, and an empty name could only name the folder itself;
    // both give empty.
    if (name.empty() || isAbsolute(name)) {
        return std::string();
    }
    std::string path = bundleFolder() + "/" + name;
    return isRegularFile(path) ? path : std::string();
}

std::string CCFileUitlAddtion::placeInBundle(const std::string& path)
{
    if (!isAbsolute(path)) {
        return std::string();
    }
    std::string caches = AppFolders::caches() + "/";
    // The bundle is tried before the two cache folders, and the first folder that contains the
    // path supplies its place.
    for (const std::string& folder :
        { bundleFolder(), caches + kPlistCacheFolder, caches + kImageCacheFolder }) {
        std::string place = placeInside(path, folder);
        if (!place.empty()) {
            return place;
        }
    }
    return std::string();
}

std::string CCFileUitlAddtion::requestName(const std::string& path)
{
    if (!isAbsolute(path)) {
        return path;
    }
    std::string place = placeInBundle(path);
    // An absolute path outside those folders keeps only its file name, so "/tmp/x/fish.plist" is
    // cached as "fish.plist".
    return place.empty() ? lastComponent(path) : place;
}

// A null name gives false, and so does an absolute one, because bundleResource refuses it.
bool CCFileUitlAddtion::isFileExist(const char* name) { return name && !bundleResource(name).empty(); }

std::string CCFileUitlAddtion::getDoubleResolutionImage(const std::string& path)
{
    if (!isRetina()) {
        return path;
    }
    // A file name that already contains the suffix anywhere is returned as it is, which keeps
    // "fish-hd" from becoming "fish-hd-hd".
    if (lastComponent(withoutExtension(path)).find(deviceSuffix()) != std::string::npos) {
        return path;
    }
    std::string candidate = withSuffix(path, deviceSuffix());
    // A relative name is a bundle name: the working folder is no place to
    // look for art.
    if (isAbsolute(candidate)) {
        // An absolute candidate is used only when that file exists; otherwise the original path is
        // kept.
        return isRegularFile(candidate) ? candidate : path;
    }
    std::string inBundle = bundleResource(candidate);
    return inBundle.empty() ? path : inBundle;
}

std::string CCFileUitlAddtion::cacheFolder(const char* name)
{
    std::string folder = AppFolders::caches() + "/" + name;
    std::error_code error;
    // Anything at that place that is not a folder, including a symlink, is removed first so
    // makePath can create a real folder; symlink_status keeps a link to a folder from passing as a
    // folder.
    if (fs::exists(fs::symlink_status(folder, error))
        && !fs::is_directory(fs::symlink_status(folder, error))) {
        fs::remove(folder, error);
    }
    return AppFolders::makePath(folder) ? folder : std::string();
}

std::string CCFileUitlAddtion::cachedFilePath(const std::string& folder, const std::string& name)
{
    // Each '/'-separated part of the name is checked, so "a/../../x" is refused, and so is a place
    // such as "../x" taken from "<bundle>/../x".
    std::string relative = requestName(name);
    if (folder.empty() || relative.empty()) {
        return std::string();
    }
    std::istringstream parts(relative);
    for (std::string part; std::getline(parts, part, '/');) {
        if (part == "..") {
            return std::string();
        }
    }
    return folder + "/" + relative;
}

std::string CCFileUitlAddtion::dirPath() { return cacheFolder(kPlistCacheFolder); }

void CCFileUitlAddtion::removeDiskCacheForScreenModifier()
{
    std::error_code error;
    // Failures are silent; the next dirPath call makes the folder again.
    fs::remove_all(AppFolders::caches() + "/" + kPlistCacheFolder, error);
}

std::string CCFileUitlAddtion::pathForDataName(const std::string& name)
{
    return cachedFilePath(dirPath(), name);
}

bool CCFileUitlAddtion::storePlistDataToCache(const std::string& bytes, const std::string& name)
{
    std::string path = pathForDataName(name);
    // The copy's own folder is created as well, because a name like "sheets/fish.plist" places it
    // in a subfolder of the cache.
    return !path.empty() && AppFolders::makePath(folderOf(path))
        && FileIO::writeFileAtomically(path, bytes.data(), bytes.size());
}

CCRect CCFileUitlAddtion::cutDownScaleRect(const CCRect& rect)
{
    // Origins keep their sign, but sizes are made positive before halving: {{-4,6},{-10,8}} gives
    // origin (-2,3) and size (5,4).
    return CCRect(rect.origin.x * 0.5f, rect.origin.y * 0.5f, std::fabs(rect.size.width) * 0.5f,
        std::fabs(rect.size.height) * 0.5f);
}

std::string CCFileUitlAddtion::cutDownRectString(const std::string& text)
{
    CCRect rect = cutDownScaleRect(CCRectFromString(text.c_str()));
    std::string result = "{";
    result += pairText(rect.origin.x, rect.origin.y);
    result += ", ";
    result += pairText(rect.size.width, rect.size.height);
    result += '}';
    return result;
}

CCSize CCFileUitlAddtion::cutDownScaleSize(const CCSize& size)
{
    // Unlike cutDownScaleRect, this keeps the signs, which offsets need.
    return CCSize(size.width * 0.5f, size.height * 0.5f);
}

std::string CCFileUitlAddtion::cutDownSzieString(const std::string& text)
{
    CCSize size = cutDownScaleSize(CCSizeFromString(text.c_str()));
    return pairText(size.width, size.height);
}

bool CCFileUitlAddtion::createFileAt(const std::string& path, const std::string& suffix)
{
    std::string name = requestName(path);
    std::string target = pathForDataName(name);
    std::error_code error;
    // The request is refused when cachedFilePath rejects its name, or when a folder already sits
    // where the copy would go.
    if (target.empty() || fs::is_directory(target, error)) {
        return false;
    }
    // The source is the bundle sheet beside the request with the suffix placed before ".plist":
    // "sheets/fish.plist" with "-hd" reads "<bundle>/sheets/fish-hd.plist".
    std::string source
        = bundleResource(join(folderOf(name), lastComponent(withoutExtension(name)) + suffix + ".plist"));
    if (source.empty()) {
        return false;
    }
    // Sheets are looked up on the main thread while scenes are built; the copy
    // is written once and rebuilt only when the bundle brings a newer sheet.
    if (isUpToDate(target, source)) {
        return true;
    }
    std::vector<unsigned char> bytes;
    if (!FileIO::readWholeFile(source, "rb", bytes)) {
        return false;
    }
    CCDictionary* sheet = PropertyList::parseDictionary(bytes.data(), bytes.size());
    CCDictionary* halved = sheet ? halvedSheet(sheet, suffix) : nullptr;
    // A failed parse, a sheet without frames or a failed write all give false; both dictionaries
    // are released whichever way it goes.
    bool stored = halved && storePlistDataToCache(PropertyList::xmlFromDictionary(halved), name);
    if (halved) {
        halved->release();
    }
    if (sheet) {
        sheet->release();
    }
    return stored;
}

std::string CCFileUitlAddtion::fullPathFromRelativePath(const std::string& path)
{
    // A relative name that the bundle holds exactly is answered from the bundle, upgraded on
    // retina screens; a plist found this way is never halved.
    if (!isAbsolute(path)) {
        std::string inBundle = bundleResource(path);
        if (!inBundle.empty()) {
            return getDoubleResolutionImage(inBundle);
        }
    }
    // Anything that is not a plist, and any plist on a retina screen, goes only through the
    // double-resolution lookup.
    if (!path.ends_with("plist")) {
        return getDoubleResolutionImage(path);
    }
    if (isRetina()) {
        return getDoubleResolutionImage(path);
    }
    // A request that already names the suffixed sheet is returned unchanged instead of being
    // halved.
    if (lastComponent(withoutExtension(path)).ends_with(deviceSuffix())) {
        return path;
    }
    // When no copy can be made, the request is returned as it came.
    return createFileAt(path, deviceSuffix()) ? pathForDataName(path) : path;
}

} // namespace engine2d
