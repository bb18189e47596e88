// The keyless request signature shared with the game server: a 32-bit hash of
// a text, written as a decimal number into "sign" fields. It shows that a
// request, reply or stored record was not altered by accident; it proves
// nothing about who made it, since anyone can compute it.
#pragma once

#include "engine2d/support/KeylessHash.h"

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class FRSign {
public:
    static constexpr engine2d::KeylessHashConstants kConstants = engine2d::kSignHashConstants;

    // The hash of UTF-8 text over its UTF-16 code units; bytes that are not
    // UTF-8 count as U+FFFD each.
    static std::int32_t sign(std::string_view text);

    // The decimal hash of the object's text values, sorted by ordinal
    // comparison and joined with ","; values of other types take no part.
    // No result unless the value is an object: a missing dictionary (null)
    // signs nothing, while an empty one signs the empty text.
    static std::optional<std::string> signWithDictionary(const Json::Value& dictionary);
};
