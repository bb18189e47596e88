// Settings of the build that a site or a test may change without rebuilding:
// server addresses, keys and similar values that the code gives defaults for.
//
// A setting is read from the environment variable VELORIN_SETTING_<name> when
// that is set, else from the string stored under <name> in the property list
// "Settings.plist" of the Library folder, else the caller's default applies.
// The file is read once per Library folder, at the first lookup, and held to
// a store's bound (StoreFile::kMaxBytes); a file refused is said in one line
// and the defaults apply. The environment is read at every call, so a test
// can change a setting between requests.
#pragma once

#include <string>

namespace engine2d::AppSettings {

std::string text(const std::string& name, const std::string& defaultValue);

// Where the settings file is looked for.
std::string filePath();

} // namespace engine2d::AppSettings
