/*
 * Computes the keyless signature: the 32-bit hash of a text's UTF-16 form, or the decimal hash of
 * an object's sorted text values.
 */
#include "services/FRSign.h"

#include "engine2d/support/Utf8.h"

#include <algorithm>
#include <vector>

std::int32_t FRSign::sign(std::string_view text)
{
    return engine2d::keylessHash(Utf8::toUtf16(text), kConstants);
}

std::optional<std::string> FRSign::signWithDictionary(const Json::Value& dictionary)
{
    if (!dictionary.isObject()) {
        return std::nullopt;
    }
    std::vector<std::string> values;
    for (const Json::Value& value : dictionary) {
        if (value.isString()) {
            values.push_back(value.asString());
        }
    }
    // Sorting makes the result independent of key order: values "b" and "a" always join as "a,b".
    std::sort(values.begin(), values.end());
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
        joined += (i ? "," : "") + values[i];
    }
    return std::to_string(sign(joined));
}
