#include "engine2d/support/Utf8.h"

namespace Utf8 {

namespace {

    constexpr char32_t kInvalid = 0xFFFFFFFF;

    // Decodes the code point at text[i] and advances i; a malformed sequence
    // gives kInvalid and advances one byte.
    char32_t next(std::string_view text, std::size_t& i)
    {
        auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
        unsigned char lead = byte(i);
        if (lead < 0x80) {
            ++i;
            return lead;
        }
        int extra = lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead <= 0xF4 ? 3 : -1;
        if (extra < 0 || i + extra >= text.size()) {
            ++i;
            return kInvalid;
        }
        char32_t code = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                ++i;
                return kInvalid;
            }
            code = code << 6 | (byte(i + k) & 0x3F);
        }
        static const char32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };
        if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            ++i;
            return kInvalid;
        }
        i += extra + 1;
        return code;
    }

} // namespace

bool isValid(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        if (next(text, i) == kInvalid) {
            return false;
        }
    }
    return true;
}

std::vector<std::uint16_t> toUtf16(std::string_view text)
{
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = next(text, i);
        if (code == kInvalid) {
            code = 0xFFFD;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return units;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char c : text) {
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

std::string hiddenText(std::string_view text) { return std::string(characterCount(text), '*'); }

} // namespace Utf8
