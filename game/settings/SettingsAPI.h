// The settings API: typed settings by C-string key, the entry points that the
// game code calls everywhere.
//
// Getters return the caller's default when the key has no stored value (for
// a protected key also when its value cannot be deciphered); an integer is
// held to its key's bound (SettingBounds). Setters change
// the store in memory only, synchronizeSettings writes it to disk. A null key
// has no value and stores nothing.
#pragma once

#include <string>

bool getBoolSetting(const char* key, bool defaultValue);
void setBoolSetting(const char* key, bool value);
int getIntegerSetting(const char* key, int defaultValue);
void setIntegerSetting(const char* key, int value);
float getFloatSetting(const char* key, float defaultValue);
void setFloatSetting(const char* key, float value);
// The default text may be null, meaning the empty text.
std::string readStringSetting(const char* key, const char* defaultValue = nullptr);
// A null value stores the empty text.
void setStringSetting(const char* key, const char* value);
void setStringSetting(const char* key, const std::string& value);
// False when the file could not be written; the changes stay in memory
// and go with the next write.
bool synchronizeSettings();
