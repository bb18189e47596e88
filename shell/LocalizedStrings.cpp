/*
 * Looks texts up in two property-list tables kept in file-level pointers. loadTables loads them
 * lazily and purgeLocalizedStrings releases them. localizedStringFromTable instead reads a named
 * table on each call and lets it go afterwards. localizedFormat accepts a translated printf format
 * only when its list of conversions equals the program's own.
 */
#include "shell/LocalizedStrings.h"

#include <cstring>
#include <vector>

#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCString.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "shell/ResourceNames.h"

using namespace engine2d;

namespace {

constexpr const char* kGameTable = "LocalizedString.plist";
constexpr const char* kApplicationTable = "Localizable.plist";

// Held from the first lookup until the purge.
CCDictionary* s_gameTable = nullptr;
// A table that failed to load stays null and is tried again on the next lookup.
CCDictionary* s_applicationTable = nullptr;

void loadTables()
{
    if (!s_gameTable) {
        // Only the game table's name goes through resolveResourceName; the application table is
        // always read under its plain name.
        s_gameTable = CCFileUtils::dictionaryWithContentsOfFile(resolveResourceName(kGameTable).c_str());
    }
    if (!s_applicationTable) {
        s_applicationTable = CCFileUtils::dictionaryWithContentsOfFile(kApplicationTable);
    }
}

const CCString* entry(const CCDictionary* table, const std::string& key)
{
    return table ? dynamic_cast<const CCString*>(table->objectForKey(key)) : nullptr;
}

// The conversions of a printf format in order, each as its length modifier
// and conversion letter; "*" stands for a width or precision taken from the
// arguments. A conversion the program never formats with (positional
// arguments, %n, an unknown letter) makes the whole format foreign ("?").
std::vector<std::string> conversions(const char* format)
{
    std::vector<std::string> found;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            continue;
        }
        ++p;
        if (*p == '%') {
            continue;
        }
        while (*p && std::strchr("-+ #0'", *p)) {
            ++p;
        }
        auto takeNumber = [&]() {
            if (*p == '*') {
                found.emplace_back("*");
                ++p;
                return;
            }
            while (*p >= '0' && *p <= '9') {
                ++p;
            }
        };
        takeNumber();
        if (*p == '$') {
            return { "?" };
        }
        if (*p == '.') {
            ++p;
            takeNumber();
        }
        std::string conversion;
        while (*p && std::strchr("hlLqjzt", *p)) {
            conversion += *p++;
        }
        // This also catches a format that ends right after '%' or its flags, so the loop never
        // steps past the terminator.
        if (!*p || !std::strchr("diouxXeEfFgGaAcsp", *p)) {
            return { "?" };
        }
        conversion += *p;
        found.push_back(conversion);
    }
    return found;
}

} // namespace

std::string localizedStringFromTable(const std::string& key, const std::string& table)
{
    CCDictionary* strings = CCFileUtils::dictionaryWithContentsOfFile((table + ".plist").c_str());
    const CCString* text = entry(strings, key);
    std::string found = text ? text->getCString() : key;
    // The table is not kept, so every call reads the file again.
    if (strings) {
        strings->release();
    }
    return found;
}

std::string getLocalizedString(const std::string& key)
{
    loadTables();
    if (const CCString* text = entry(s_gameTable, key)) {
        return text->getCString();
    }
    if (const CCString* text = entry(s_applicationTable, key)) {
        return text->getCString();
    }
    return key;
}

void purgeLocalizedStrings()
{
    for (CCDictionary** table : { &s_gameTable, &s_applicationTable }) {
        if (*table) {
            (*table)->release();
            *table = nullptr;
        }
    }
}

std::string localizedFormat(const std::string& key, const char* ownFormat)
{
    const std::string translated = getLocalizedString(key);
    const std::vector<std::string> own = conversions(ownFormat);
    // For example, own "%d coins" and a translated "%d pièces" both give {"d"}, so the translation
    // is used; a translated "%s" against own "%d" falls back.
    if (conversions(translated.c_str()) == own) {
        return translated;
    }
    report("the text for \"%s\" formats other values than the program gives it; its own format is used", key.c_str());
    return ownFormat;
}
