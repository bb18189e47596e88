/*
 * Dispatches every typed read and write on whether the key is protected. Protected keys go through
 * the cipher manager as text, so numbers and booleans are formatted and parsed here. Other keys
 * use the platform store's typed entries directly.
 */
#include "game/settings/UserDefaultDataManager.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine2d/platform/UserDefaults.h"
#include "game/settings/UserDefaultDataManager_ios.h"

namespace {

engine2d::UserDefaults& store() { return engine2d::UserDefaults::standardUserDefaults(); }

UserDefaultDataManager_ios* cipher() { return UserDefaultDataManager_ios::defaultManager(); }

// Truncation toward zero, held inside the int range.
int truncatedInt(double number)
{
    // A parsed NaN would make the cast undefined, so it reads as 0.
    if (std::isnan(number)) {
        return 0;
    }
    // Values at or past the int ends, such as "1e12", saturate instead of overflowing the cast;
    // 3.9 truncates to 3 and -3.9 to -3.
    if (number >= INT_MAX) {
        return INT_MAX;
    }
    if (number <= INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

int clampedInt(int64_t number)
{
    // A 64-bit value such as 5000000000 reads as INT_MAX rather than wrapping.
    return number > INT_MAX ? INT_MAX : number < INT_MIN ? INT_MIN : static_cast<int>(number);
}

std::string formatted(const char* format, double value)
{
    char text[64];
    // With "%f", 2.5f is saved as "2.500000", six decimals that strtof reads back.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

bool UserDefaultDataManager::isProtectedKey(const std::string& key)
{
    for (std::string_view protectedKey : kProtectedKeys) {
        if (key == protectedKey) {
            return true;
        }
    }
    return false;
}

bool UserDefaultDataManager::hasValueForKey(const std::string& key)
{
    if (isProtectedKey(key)) {
        return cipher()->readValueForKey(key).has_value();
    }
    return store().hasKey(key);
}

std::string UserDefaultDataManager::readValue(const std::string& key)
{
    // An absent value collapses into the empty text, which the typed readers then parse as 0,
    // false or 0.0.
    return cipher()->readValueForKey(key).value_or("");
}

bool UserDefaultDataManager::saveValue(const std::string& value, const std::string& key)
{
    if (isProtectedKey(key)) {
        return cipher()->saveValueForKey(value, key);
    }
    store().setString(key, value);
    return true;
}

bool UserDefaultDataManager::getBoolForKey(const std::string& key)
{
    if (isProtectedKey(key)) {
        // Base-10 parse: "1" is true, while "0" and text with no leading digits are false.
        return std::strtol(readValue(key).c_str(), nullptr, 10) != 0;
    }
    return store().boolForKey(key);
}

bool UserDefaultDataManager::setBoolForKey(bool value, const std::string& key)
{
    if (isProtectedKey(key)) {
        return saveValue(value ? "1" : "0", key);
    }
    store().setBool(key, value);
    return true;
}

int UserDefaultDataManager::getIntegerForKey(const std::string& key)
{
    if (isProtectedKey(key)) {
        // Parsed as a double, so "12.7" reads as 12 and digits past the int range saturate.
        return truncatedInt(std::strtod(readValue(key).c_str(), nullptr));
    }
    return clampedInt(store().integerForKey(key));
}

bool UserDefaultDataManager::setIntegerForKey(int value, const std::string& key)
{
    if (isProtectedKey(key)) {
        return saveValue(std::to_string(value), key);
    }
    store().setInteger(key, value);
    return true;
}

float UserDefaultDataManager::getFloatForKey(const std::string& key)
{
    if (isProtectedKey(key)) {
        return std::strtof(readValue(key).c_str(), nullptr);
    }
    return store().floatForKey(key);
}

bool UserDefaultDataManager::setFloatForKey(float value, const std::string& key)
{
    if (isProtectedKey(key)) {
        return saveValue(formatted("%f", value), key);
    }
    store().setFloat(key, value);
    return true;
}

std::string UserDefaultDataManager::getStringForKey(const std::string& key)
{
    if (isProtectedKey(key)) {
        return readValue(key);
    }
    std::string text;
    store().stringForKey(key, text);
    return text;
}

bool UserDefaultDataManager::setStringForKey(const std::string& value, const std::string& key)
{
    if (isProtectedKey(key)) {
        return saveValue(value, key);
    }
    store().setString(key, value);
    return true;
}

bool UserDefaultDataManager::synchronize() { return store().synchronize(); }
