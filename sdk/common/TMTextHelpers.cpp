/*
 * Thin wrappers over CipherRoutines' Base64Encode and engine2d's Digest, plus a trim of white
 * space at both ends.
 */
#include "sdk/common/TMTextHelpers.h"

#include "analytics/CipherRoutines.h"
#include "engine2d/platform/Digest.h"

#include <cstdint>

int tmBase64EncodeBytes(char* out, const unsigned char* bytes, std::size_t length)
{
    if (!out || !bytes || length == 0) {
        return -1;
    }
    return static_cast<int>(Base64Encode(bytes, out, length));
}

std::string tmBase64EncodeString(const std::string& text)
{
    if (text.empty()) {
        return {};
    }
    // The buffer holds 4 characters per started group of three bytes: 5 bytes give (5+2)/3*4 = 8.
    std::string out((text.size() + 2) / 3 * 4, '\0');
    int written = tmBase64EncodeBytes(out.data(), reinterpret_cast<const unsigned char*>(text.data()), text.size());
    // A result of 0 or less leaves the string empty.
    out.resize(written > 0 ? static_cast<std::size_t>(written) : 0);
    return out;
}

std::string tmTrimString(const std::string& text)
{
    static const char* const kBlanks = " \t\n\r\v\f";
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return {};
    }
    std::size_t last = text.find_last_not_of(kBlanks);
    // "  ab \n" gives first 2 and last 3, so substr(2, 2) returns "ab".
    return text.substr(first, last - first + 1);
}

std::string tmMD5String(const std::string& text)
{
    return engine2d::Digest::md5Hex(text);
}
