#include "engine2d/platform/AppSettings.h"

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/Report.h"
#include "engine2d/platform/StoreFile.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

namespace engine2d::AppSettings {

namespace {

    // The texts at the top of one settings file, read once: lookups come
    // from every part of the game, some per request, and the file does not
    // change while the game runs.
    struct ReadFile {
        std::string path;
        std::map<std::string, std::string> texts;
    };

    // The texts of the file at path; empty when there is no file, or when it
    // is refused (said in one line).
    std::map<std::string, std::string> readTexts(const std::string& path)
    {
        std::map<std::string, std::string> texts;
        std::vector<unsigned char> bytes;
        StoreFile::Read read = StoreFile::read(path, bytes);
        if (read == StoreFile::Read::Missing) {
            return texts;
        }
        if (read == StoreFile::Read::TooLarge) {
            report("settings file %s is larger than %zu bytes; using defaults", path.c_str(), StoreFile::kMaxBytes);
            return texts;
        }
        CCDictionary* root
            = read == StoreFile::Read::Done ? PropertyList::parseDictionary(bytes.data(), bytes.size()) : nullptr;
        if (!root) {
            report("settings file %s is not a property-list dictionary within the reader's limits; using defaults",
                path.c_str());
            return texts;
        }
        for (const CCDictElement& element : *root) {
            if (auto* value = dynamic_cast<CCString*>(element.getObject())) {
                texts[element.getStrKey()] = value->getCString();
            }
        }
        root->release();
        return texts;
    }

} // namespace

std::string filePath() { return AppFolders::library() + "/Settings.plist"; }

std::string text(const std::string& name, const std::string& defaultValue)
{
    if (const char* fromEnvironment = std::getenv(("VELORIN_SETTING_" + name).c_str())) {
        return fromEnvironment;
    }
    // Lookups come from workers as well as the main thread.
    static std::mutex lock;
    static ReadFile file;
    std::lock_guard<std::mutex> hold(lock);
    const std::string path = filePath();
    if (file.path != path) {
        file = { path, readTexts(path) };
    }
    auto found = file.texts.find(name);
    return found == file.texts.end() ? defaultValue : found->second;
}

} // namespace engine2d::AppSettings
