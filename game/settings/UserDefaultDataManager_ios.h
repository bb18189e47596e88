// The enciphered form of protected values in the user defaults, and the
// one-time upgrade of the plain values that older versions wrote.
//
// A value's text is framed as "[text]", filled with blanks to a multiple of
// 4 bytes (at least 8) and enciphered with XXTEA over little-endian 32-bit
// words; the bytes are stored as the key's bytes entry. The 16-byte key is the
// one the analytics ciphers use too (engine2d::Xxtea::sharedKey: the setting
// "CipherKey", read once). No value is ever logged.
//
// One instance per process, made on first use and never freed; it keeps no
// state of its own. While the store lacks the version marker
// "NewAchievementEnableVersion", getting the instance first rewrites the
// plain values of all protected keys in the enciphered form and then sets the
// marker to a random number.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class UserDefaultDataManager_ios {
public:
    UserDefaultDataManager_ios(const UserDefaultDataManager_ios&) = delete;
    UserDefaultDataManager_ios& operator=(const UserDefaultDataManager_ios&) = delete;

    static UserDefaultDataManager_ios* defaultManager();

    // The framed, blank-filled payload in a new buffer of L + 4 bytes (the
    // last four zero); returns L, or 0 with the buffer untouched for an empty
    // text.
    static size_t nsStringToAsciiBuffer(const std::string& text, std::vector<unsigned char>& buffer);
    // The text between a leading "[" and a trailing "]" of a zero-terminated
    // deciphered buffer, blanks trimmed at both ends first; none when the
    // trimmed text has 2 characters or fewer or is not so framed.
    static std::optional<std::string> asciiStringToNSString(const unsigned char* buffer);

    // The version marker holds a non-empty text.
    bool userDefaultDataStyle() const;
    // The enciphered payload of L bytes; none for an empty text.
    std::optional<std::vector<unsigned char>> encryptString(const std::string& text) const;
    // None when the bytes are shorter than 8, not a multiple of 4 long, or do
    // not decipher into a framed text.
    std::optional<std::string> decryptDataToString(const std::vector<unsigned char>& bytes) const;

    // The key's bytes entry deciphered; none when there is no such entry.
    std::optional<std::string> readValueForKey(const std::string& key) const;
    // Stores the value enciphered, replacing any entry of the key; an empty
    // value removes the entry, so stored account data can be cleared.
    bool saveValueForKey(const std::string& value, const std::string& key);
    // Rewrites a plain entry of the key (its text, or a number's decimal
    // text) in the enciphered form; false when there is none or it is empty.
    bool updateKey(const std::string& key);
    // Upgrades every protected key and sets the version marker.
    bool updateUserDefaultDatabase();

private:
    UserDefaultDataManager_ios() = default;
};
