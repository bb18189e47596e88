// Text tests of the account and share forms.
#pragma once

#include <cstddef>
#include <string>

namespace engine2d {
class CCObject;
}

class StringUtil {
public:
    StringUtil() = delete;

    // The bytes as text.
    static std::string stringFromData(const unsigned char* bytes, std::size_t length);
    // An ASCII letter or digit.
    static bool isWord(char c);
    // A local part of words joined by single "+", "-", "." or "_", an "@",
    // then words joined by single "-" or "." with at least one ".". Any
    // other byte (every byte of a non-ASCII character among them) makes
    // the address invalid.
    static bool validateEmailAddress(const std::string& text);
    // True for a missing object and for a CCString that is empty once
    // blanks and line breaks are trimmed; false for any other object.
    static bool isEmptyOrNull(const engine2d::CCObject* object);
    // The first character is an ASCII letter (false for an empty text).
    static bool isBeginWithLetter(const std::string& text);
    static bool isLowercaseChar(char c);
};
