/*
 * Converts hexadecimal digit pairs and percent escapes into raw bytes.
 */
#include "engine2d/support/HexText.h"

namespace engine2d {

int hexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool bytesFromHex(std::string_view hex, std::string& bytes)
{
    if (hex.size() % 2 != 0) {
        // An odd length returns before bytes is cleared, leaving it untouched; a bad digit returns
        // later with part of the output written.
        return false;
    }
    bytes.clear();
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexDigitValue(hex[i]);
        const int low = hexDigitValue(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // "7F" gives 7*16+15 = 127.
        bytes += static_cast<char>(high * 16 + low);
    }
    return true;
}

std::string percentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The '%' needs two characters after it, so a trailing "%4" or a "%zz" is copied as it
        // stands, while "a%20b" decodes to "a b".
        const int high = text[i] == '%' && i + 2 < text.size() ? hexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigitValue(text[i + 2]) : -1;
        if (low >= 0) {
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace engine2d
