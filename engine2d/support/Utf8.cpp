/*
 * Validates and converts UTF-8 through one decoder, next, which reads a code point and advances
 * the index. On malformed input it gives an invalid marker and moves one byte. isValid stops at
 * the first marker. toUtf16 turns each marker into U+FFFD and splits points above U+FFFF into
 * surrogate pairs. The encoder append serves fromUtf16, which joins surrogate pairs first.
 */
#include "engine2d/support/Utf8.h"

namespace Utf8 {

namespace {

    // No real code point is this large, so it cannot collide with a decoded value.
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
        // Counts continuation bytes from the lead: 0xC2-0xDF gives 1, 0xE0-0xEF gives 2 and
        // 0xF0-0xF4 gives 3. Continuation bytes, 0xC0, 0xC1 and leads above 0xF4 give -1.
        int extra = lead < 0xC2 ? -1 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : lead <= 0xF4 ? 3 : -1;
        // The last byte needed is at i + extra, which must lie inside the text.
        if (extra < 0 || i + extra >= text.size()) {
            ++i;
            return kInvalid;
        }
        // Keeps the lead's payload bits: 5 for two bytes, 4 for three and 3 for four.
        char32_t code = lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) {
                ++i;
                return kInvalid;
            }
            code = code << 6 | (byte(i + k) & 0x3F);
        }
        static const char32_t smallest[] = { 0, 0x80, 0x800, 0x10000 };
        // Rejects overlong forms by each length's lower bound: E0 80 80 decodes to 0, which is
        // below 0x800.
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
            // For U+1F600, the remainder 0xF600 gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
            // 0xDE00.
            units.push_back(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(code));
        }
    }
    return units;
}

void append(std::string& out, char32_t code)
{
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        code = 0xFFFD;
    }
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string fromUtf16(const std::vector<std::uint16_t>& units)
{
    auto high = [](std::uint16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
    auto low = [](std::uint16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (high(units[i]) && i + 1 < units.size() && low(units[i + 1])) {
            append(out, 0x10000 + ((units[i] - 0xD800u) << 10) + (units[i + 1] - 0xDC00u));
            ++i;
        } else {
            // A lone surrogate becomes U+FFFD in append.
            append(out, units[i]);
        }
    }
    return out;
}

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (unsigned char c : text) {
        // Each malformed byte that is not a continuation byte also counts as one character.
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

std::string hiddenText(std::string_view text) { return std::string(characterCount(text), '*'); }

} // namespace Utf8
