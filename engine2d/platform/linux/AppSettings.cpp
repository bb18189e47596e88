#include "engine2d/platform/AppSettings.h"

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/AppFolders.h"
#include "engine2d/platform/FileIO.h"
#include "engine2d/platform/PropertyList.h"
#include "engine2d/platform/Report.h"

#include <cstdlib>
#include <vector>

namespace engine2d::AppSettings {

namespace {

    // The file's value under name; false when the file or the value is absent.
    bool fromFile(const std::string& name, std::string& out)
    {
        std::vector<unsigned char> bytes;
        if (!FileIO::readWholeFile(filePath(), "rb", bytes)) {
            return false;
        }
        CCDictionary* root = PropertyList::parseDictionary(bytes.data(), bytes.size());
        if (!root) {
            report("settings file %s is not a property-list dictionary; using defaults", filePath().c_str());
            return false;
        }
        bool found = false;
        if (auto* value = dynamic_cast<CCString*>(root->objectForKey(name))) {
            out = value->getCString();
            found = true;
        }
        root->release();
        return found;
    }

} // namespace

std::string filePath() { return AppFolders::library() + "/Settings.plist"; }

std::string text(const std::string& name, const std::string& defaultValue)
{
    if (const char* fromEnvironment = std::getenv(("VELORIN_SETTING_" + name).c_str())) {
        return fromEnvironment;
    }
    std::string value;
    return fromFile(name, value) ? value : defaultValue;
}

} // namespace engine2d::AppSettings
