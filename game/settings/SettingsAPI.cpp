/*
 * Wraps UserDefaultDataManager with null-key checks and caller defaults. Each getter first asks
 * whether the key holds a value and reads it only then, so an absent or undecipherable entry
 * yields the caller's default rather than the manager's zero.
 */
#include "game/settings/SettingsAPI.h"

#include "game/settings/SettingBounds.h"
#include "game/settings/UserDefaultDataManager.h"

namespace {

bool hasValue(const char* key) { return key && UserDefaultDataManager::hasValueForKey(key); }

} // namespace

bool getBoolSetting(const char* key, bool defaultValue)
{
    return hasValue(key) ? UserDefaultDataManager::getBoolForKey(key) : defaultValue;
}

void setBoolSetting(const char* key, bool value)
{
    if (key) {
        UserDefaultDataManager::setBoolForKey(value, key);
    }
}

int getIntegerSetting(const char* key, int defaultValue)
{
    if (!hasValue(key)) {
        return defaultValue;
    }
    // Only integers pass through SettingBounds, so an out-of-range stored count or choice is held
    // before the game sees it; the caller's default is returned unheld.
    return SettingBounds::held(key, UserDefaultDataManager::getIntegerForKey(key));
}

void setIntegerSetting(const char* key, int value)
{
    if (key) {
        UserDefaultDataManager::setIntegerForKey(value, key);
    }
}

float getFloatSetting(const char* key, float defaultValue)
{
    return hasValue(key) ? UserDefaultDataManager::getFloatForKey(key) : defaultValue;
}

void setFloatSetting(const char* key, float value)
{
    if (key) {
        UserDefaultDataManager::setFloatForKey(value, key);
    }
}

std::string readStringSetting(const char* key, const char* defaultValue)
{
    if (hasValue(key)) {
        return UserDefaultDataManager::getStringForKey(key);
    }
    return defaultValue ? defaultValue : "";
}

void setStringSetting(const char* key, const char* value)
{
    // Routes through the std::string overload, so the null-key check lives in one place.
    setStringSetting(key, std::string(value ? value : ""));
}

void setStringSetting(const char* key, const std::string& value)
{
    if (key) {
        UserDefaultDataManager::setStringForKey(value, key);
    }
}

bool synchronizeSettings() { return UserDefaultDataManager::synchronize(); }
