/*
 * Keeps protected values in the user defaults as enciphered bytes rather than plain text.
 * encryptString frames and pads the text with nsStringToAsciiBuffer and enciphers it in place;
 * decryptDataToString deciphers a copy and recovers the text with asciiStringToNSString.
 * readValueForKey and saveValueForKey put this pair around the store's bytes entries.
 * defaultManager builds the single instance under a lock. Whenever userDefaultDataStyle finds no
 * marker, it runs updateUserDefaultDatabase, which re-saves each protected key's plain string
 * through updateKey and then writes the marker, so later calls skip the upgrade.
 */
#include "game/settings/UserDefaultDataManager_ios.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>

#include "engine2d/platform/UserDefaults.h"
#include "engine2d/support/Xxtea.h"
#include "game/settings/UserDefaultDataManager.h"

namespace {

constexpr const char* kVersionMarker = "NewAchievementEnableVersion";

// Accepts the same six characters that isspace accepts in the C locale, without depending on the
// current locale.
bool isBlank(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

UserDefaultDataManager_ios* UserDefaultDataManager_ios::defaultManager()
{
    static std::mutex creation;
    static UserDefaultDataManager_ios* instance = nullptr;
    {
        // The lock covers only the creation of the instance; the marker check and the upgrade
        // below run outside it.
        std::lock_guard<std::mutex> lock(creation);
        if (!instance) {
            instance = new UserDefaultDataManager_ios();
        }
    }
    // Checked at every use rather than once per process: the store behind it
    // can be replaced (another home), and the check is one lookup.
    if (!instance->userDefaultDataStyle()) {
        instance->updateUserDefaultDatabase();
    }
    return instance;
}

size_t UserDefaultDataManager_ios::nsStringToAsciiBuffer(
    const std::string& text, std::vector<unsigned char>& buffer)
{
    if (text.empty()) {
        return 0;
    }
    std::string framed = "[" + text + "]";
    // Rounds the framed size up to whole 32-bit words, with a floor of two words, which XXTEA
    // needs. For "ab", the frame "[ab]" is 4 bytes, which rounds to 4 and is raised to 8. For
    // "abcdefg", the frame is 9 bytes, which rounds to 12.
    size_t length = std::max<size_t>((framed.size() + 3) / 4 * 4, 8);
    // The four extra zero bytes past the payload leave the buffer zero-terminated; encryptString
    // drops them again before enciphering.
    buffer.assign(length + 4, 0);
    // Blank padding is what asciiStringToNSString trims away after deciphering; the brackets keep
    // any blanks that belong to the text itself.
    std::memset(buffer.data(), ' ', length);
    std::memcpy(buffer.data(), framed.data(), framed.size());
    return length;
}

std::optional<std::string> UserDefaultDataManager_ios::asciiStringToNSString(const unsigned char* buffer)
{
    if (!buffer) {
        return std::nullopt;
    }
    // Reads up to the first zero byte, which decryptDataToString guarantees by placing four zero
    // bytes after the deciphered data.
    std::string text(reinterpret_cast<const char*>(buffer));
    size_t first = 0;
    size_t end = text.size();
    while (first < end && isBlank(text[first])) {
        ++first;
    }
    while (end > first && isBlank(text[end - 1])) {
        --end;
    }
    // At least three characters are needed, so "[]" gives none; an empty text therefore never
    // round-trips, which matches saveValueForKey removing the entry instead. Example: "[a ]    "
    // trims to "[a ]" and yields "a ".
    if (end - first <= 2 || text[first] != '[' || text[end - 1] != ']') {
        return std::nullopt;
    }
    return text.substr(first + 1, end - first - 2);
}

bool UserDefaultDataManager_ios::userDefaultDataStyle() const
{
    std::string marker;
    return engine2d::UserDefaults::standardUserDefaults().stringForKey(kVersionMarker, marker)
        && !marker.empty();
}

std::optional<std::vector<unsigned char>> UserDefaultDataManager_ios::encryptString(
    const std::string& text) const
{
    std::vector<unsigned char> buffer;
    size_t length = nsStringToAsciiBuffer(text, buffer);
    if (length == 0) {
        return std::nullopt;
    }
    // Drops the four terminator bytes, so exactly L bytes are enciphered and stored.
    buffer.resize(length);
    engine2d::Xxtea::encipher(buffer.data(), length, engine2d::Xxtea::sharedKey());
    return buffer;
}

std::optional<std::string> UserDefaultDataManager_ios::decryptDataToString(
    const std::vector<unsigned char>& bytes) const
{
    // Accepts only the shapes that encryptString produces: whole 32-bit words, with at least two
    // of them.
    if (bytes.size() < 8 || bytes.size() % 4 != 0) {
        return std::nullopt;
    }
    // Deciphers a copy with four zero bytes after it, so the result reads as a terminated string;
    // the stored bytes stay untouched.
    std::vector<unsigned char> buffer(bytes.size() + 4, 0);
    std::memcpy(buffer.data(), bytes.data(), bytes.size());
    engine2d::Xxtea::decipher(buffer.data(), bytes.size(), engine2d::Xxtea::sharedKey());
    return asciiStringToNSString(buffer.data());
}

std::optional<std::string> UserDefaultDataManager_ios::readValueForKey(const std::string& key) const
{
    std::vector<unsigned char> bytes;
    // A missing entry and an entry that does not decipher into a framed text both come back as
    // none.
    if (!engine2d::UserDefaults::standardUserDefaults().dataForKey(key, bytes)) {
        return std::nullopt;
    }
    return decryptDataToString(bytes);
}

bool UserDefaultDataManager_ios::saveValueForKey(const std::string& value, const std::string& key)
{
    // An empty value removes the entry rather than storing anything, and counts as success.
    if (value.empty()) {
        engine2d::UserDefaults::standardUserDefaults().removeObjectForKey(key);
        return true;
    }
    std::optional<std::vector<unsigned char>> bytes = encryptString(value);
    if (!bytes) {
        return false;
    }
    engine2d::UserDefaults::standardUserDefaults().setData(key, *bytes);
    return true;
}

bool UserDefaultDataManager_ios::updateKey(const std::string& key)
{
    std::string plain;
    // Only a non-empty plain string entry is rewritten; any other key is left exactly as it is.
    if (!engine2d::UserDefaults::standardUserDefaults().stringForKey(key, plain) || plain.empty()) {
        return false;
    }
    return saveValueForKey(plain, key);
}

bool UserDefaultDataManager_ios::updateUserDefaultDatabase()
{
    // Every protected key, so that no value an older version kept in the
    // plain form (gems, shells, account data) is lost.
    for (std::string_view key : UserDefaultDataManager::kProtectedKeys) {
        // The result is ignored, so keys that hold no plain value do not stop the upgrade.
        updateKey(std::string(key));
    }
    std::random_device source;
    // Any int32 turns into non-empty decimal text, so userDefaultDataStyle holds from now on and
    // defaultManager stops upgrading.
    int32_t marker = static_cast<int32_t>(source());
    engine2d::UserDefaults::standardUserDefaults().setString(kVersionMarker, std::to_string(marker));
    return true;
}
