#include "engine2d/platform/linux/AppSettings.h"

#include "engine2d/platform/linux/AppFolders.h"

#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine2d::AppSettings {

namespace {

// The file's string under name; false when the file or the string is absent.
bool fromFile(const std::string& name, std::string& out)
{
    std::ifstream file(filePath(), std::ios::binary);
    if (!file)
        return false;
    std::string data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    plist_t root = nullptr;
    if (!data.empty())
        plist_from_memory(data.data(), static_cast<uint32_t>(data.size()), &root);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        std::fprintf(stderr, "velorin: settings file %s is not a property-list dictionary; using defaults\n",
                     filePath().c_str());
        if (root)
            plist_free(root);
        return false;
    }
    bool found = false;
    plist_t item = plist_dict_get_item(root, name.c_str());
    if (item && plist_get_node_type(item) == PLIST_STRING) {
        char* value = nullptr;
        plist_get_string_val(item, &value);
        if (value) {
            out = value;
            found = true;
            std::free(value);
        }
    }
    plist_free(root);
    return found;
}

} // namespace

std::string filePath()
{
    return AppFolders::library() + "/Settings.plist";
}

std::string text(const std::string& name, const std::string& defaultValue)
{
    if (const char* fromEnvironment = std::getenv(("VELORIN_SETTING_" + name).c_str()))
        return fromEnvironment;
    std::string value;
    return fromFile(name, value) ? value : defaultValue;
}

} // namespace engine2d::AppSettings
