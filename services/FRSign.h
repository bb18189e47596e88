// The keyless request signature shared with the game server: a 32-bit hash of
// a text, written as a decimal number into "sign" fields. It shows that a
// request, reply or stored record was not altered by accident; it proves
// nothing about who made it, since anyone can compute it.
//
// The hash walks the text's UTF-16 code units from the last to the first,
// shifting the running value left, keeping its low bits, adding the unit
// times a multiplier and folding the top 7 kept bits into the lowest 7. The
// constants are a parameter so that the library hashes of the same shape can
// use their own sets; the game server uses FRSign::kConstants.
#pragma once

#include <json/value.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct KeylessHashConstants {
    std::int32_t emptyValue;
    unsigned shift;
    std::uint32_t keepMask;
    std::uint32_t multiplier;
    std::uint32_t foldMask;
    unsigned foldShift;
};

// The hash of UTF-8 text; bytes that are not UTF-8 count as U+FFFD each.
std::int32_t keylessHash(std::string_view utf8, const KeylessHashConstants& constants);

class FRSign {
public:
    static constexpr KeylessHashConstants kConstants = {1, 4, 0x0FFFFFFFu, 131, 0x0FE00000u, 21};

    static std::int32_t sign(std::string_view text);

    // The decimal hash of the object's text values, sorted by ordinal
    // comparison and joined with ","; values of other types take no part.
    // No result unless the value is an object (null included: it counts as empty).
    static std::optional<std::string> signWithDictionary(const Json::Value& dictionary);
};
