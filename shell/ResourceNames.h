// Resource file names by language and screen resolution.
//
// Language numbers: 0 English and every language not listed, 1 simplified
// Chinese, 2 traditional Chinese, 3 Japanese; their file suffixes "_cn",
// "_tr", "_jp" (none for 0).
#pragma once

#include <string>

// The engine's language number, taken on the first call and kept for the run.
int getCachedLanguage();
// The suffix of the cached language number.
std::string getLanguageSuffix();
// The name of the file to load for `name`: the language variant
// (stem + suffix + extension) when the bundle holds it (or its resolution
// variant) or the sprite-frame cache holds a frame of that name; else, on a
// high-resolution screen, stem + suffix + "-hd"/"-ipadhd" + extension when the
// bundle or the frame cache holds that; else `name` unchanged. Reads the
// engine's current language on every call.
std::string resolveResourceName(const std::string& name);
// The name unchanged, for names that have no language variants.
std::string plainResourceName(const std::string& name);
bool deviceIsPad();
