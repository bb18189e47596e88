/*
 * Derives language identifiers and a country code from the environment's POSIX locale variables.
 * preferredLanguages takes VELORIN_LANGUAGE as given when it is set, else the LANGUAGE list, else
 * the first set of LC_ALL, LC_MESSAGES and LANG, converts each through identifierFromPosixLocale
 * and falls back to "en" when nothing is left.
 */
#include "engine2d/platform/Locale.h"

#include <cstdlib>

namespace engine2d::Locale {

namespace {

    // Empty parts are dropped, so "fr::de," gives fr and de; the loop runs while start reaches the
    // size so a last part without a separator is kept.
    std::vector<std::string> split(const std::string& text, const char* separators)
    {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find_first_of(separators, start);
            if (end == std::string::npos) {
                end = text.size();
            }
            if (end > start) {
                parts.push_back(text.substr(start, end - start));
            }
            start = end + 1;
        }
        return parts;
    }

    std::string environment(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }

    // The first set of the variables that name the locale of messages.
    std::string posixLocaleName()
    {
        for (const char* variable : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
            std::string value = environment(variable);
            if (!value.empty()) {
                return value;
            }
        }
        return std::string();
    }

    // Chinese is told apart by script, which POSIX locales imply by region (or
    // name outright, "zh_Hant"); Hong Kong keeps its own identifier.
    std::string chineseIdentifier(const std::string& region)
    {
        if (region == "Hant" || region == "TW" || region == "MO") {
            return "zh-Hant";
        }
        if (region == "HK") {
            return "zh-HK";
        }
        return "zh-Hans";
    }

} // namespace

std::string identifierFromPosixLocale(const std::string& name)
{
    // language[_territory][.codeset][@modifier]
    std::string rest = name.substr(0, name.find_first_of(".@"));
    // Empty for a name that is empty or starts with "." or "@"; preferredLanguages skips such
    // names.
    if (rest.empty()) {
        return "";
    }
    if (rest == "C" || rest == "POSIX") {
        return "en";
    }
    std::string language = rest;
    std::string region;
    // A hyphen separates the region too: "zh-TW" and "zh_TW.UTF-8" both give "zh-Hant", while
    // "de_AT" gives only "de".
    size_t underscore = rest.find_first_of("_-");
    if (underscore != std::string::npos) {
        language = rest.substr(0, underscore);
        region = rest.substr(underscore + 1);
    }
    if (language == "zh") {
        return chineseIdentifier(region);
    }
    return language;
}

std::string countryCode()
{
    std::string name = posixLocaleName();
    std::string rest = name.substr(0, name.find_first_of(".@"));
    // Only an underscore separates here: "de_AT.UTF-8" gives "AT", and "C" or an unset locale
    // gives an empty code.
    size_t underscore = rest.find('_');
    return underscore == std::string::npos ? std::string() : rest.substr(underscore + 1);
}

std::vector<std::string> preferredLanguages()
{
    // Entries of this list are returned as written, without conversion.
    std::vector<std::string> languages = split(environment("VELORIN_LANGUAGE"), ":,");
    if (!languages.empty()) {
        return languages;
    }

    std::vector<std::string> names = split(environment("LANGUAGE"), ":");
    if (names.empty()) {
        std::string name = posixLocaleName();
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    for (const std::string& name : names) {
        std::string identifier = identifierFromPosixLocale(name);
        if (!identifier.empty()) {
            languages.push_back(identifier);
        }
    }
    // So the list is never empty.
    if (languages.empty()) {
        languages.push_back("en");
    }
    return languages;
}

} // namespace engine2d::Locale
