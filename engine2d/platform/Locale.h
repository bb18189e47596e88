// The user's preferred languages, most preferred first, as language
// identifiers of the form the game compares against ("en", "fr", "ja",
// "zh-Hans", "zh-Hant", "en-GB", ...).
//
// VELORIN_LANGUAGE overrides everything: a list of identifiers separated by
// ':' or ',' taken exactly as written. Otherwise the list comes from the POSIX
// locale: the entries of LANGUAGE, else the first set of LC_ALL, LC_MESSAGES
// and LANG, each turned into an identifier. The list is never empty ("en").
#pragma once

#include <string>
#include <vector>

namespace engine2d::Locale {

std::vector<std::string> preferredLanguages();

// "fr_FR.UTF-8" -> "fr", "zh_CN" -> "zh-Hans", "zh_TW" -> "zh-Hant",
// "zh_HK" -> "zh-HK", "C" -> "en". Empty for an empty name.
std::string identifierFromPosixLocale(const std::string& name);

// The country of the POSIX locale (the territory of the first set of LC_ALL,
// LC_MESSAGES and LANG: "fr_FR.UTF-8" -> "FR"), or empty when it names none.
std::string countryCode();

} // namespace engine2d::Locale
