#include "services/FRSign.h"

#include <algorithm>
#include <vector>

namespace {

// Decodes one code point at text[i], advancing i; malformed bytes give U+FFFD.
char32_t nextCodePoint(std::string_view text, std::size_t& i)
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
        return 0xFFFD;
    }
    char32_t code = lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return code;
}

std::vector<std::uint16_t> utf16Units(std::string_view utf8)
{
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t code = nextCodePoint(utf8, i);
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

} // namespace

std::int32_t keylessHash(std::string_view utf8, const KeylessHashConstants& constants)
{
    if (utf8.empty())
        return constants.emptyValue;
    std::uint32_t h = 0;
    std::vector<std::uint16_t> units = utf16Units(utf8);
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        h = ((h << constants.shift) & constants.keepMask) + *unit * constants.multiplier;
        if (std::uint32_t fold = h & constants.foldMask)
            h ^= fold >> constants.foldShift;
    }
    return static_cast<std::int32_t>(h);
}

std::int32_t FRSign::sign(std::string_view text)
{
    return keylessHash(text, kConstants);
}

std::optional<std::string> FRSign::signWithDictionary(const Json::Value& dictionary)
{
    if (!dictionary.isObject() && !dictionary.isNull())
        return std::nullopt;
    std::vector<std::string> values;
    for (const Json::Value& value : dictionary)
        if (value.isString())
            values.push_back(value.asString());
    std::sort(values.begin(), values.end());
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i)
        joined += (i ? "," : "") + values[i];
    return std::to_string(sign(joined));
}
