#include "services/FRSign.h"

#include "services/Utf8.h"

#include <algorithm>
#include <vector>

std::int32_t keylessHash(std::string_view utf8, const KeylessHashConstants& constants)
{
    if (utf8.empty())
        return constants.emptyValue;
    std::uint32_t h = 0;
    std::vector<std::uint16_t> units = Utf8::toUtf16(utf8);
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
