// The keyless 32-bit text hash behind the request signature and the stored
// money check. It shows that a text was not altered by accident; it proves
// nothing about who made it, since anyone can compute it.
//
// The hash walks the text's 16-bit code units from the last to the first,
// shifting the running value left, keeping its low bits, adding the unit
// times a multiplier and folding the top 7 kept bits into the lowest 7. The
// constants are a parameter so that the library hashes of the same shape can
// use their own sets; the game server and the player store use
// kSignHashConstants.
#pragma once

#include <cstdint>
#include <span>

namespace engine2d {

struct KeylessHashConstants {
    std::int32_t emptyValue;
    unsigned shift;
    std::uint32_t keepMask;
    std::uint32_t multiplier;
    std::uint32_t foldMask;
    unsigned foldShift;
};

inline constexpr KeylessHashConstants kSignHashConstants = { 1, 4, 0x0FFFFFFFu, 131, 0x0FE00000u, 21 };

// The hash of a text given as 16-bit code units; the empty text hashes to the
// set's empty value.
std::int32_t keylessHash(std::span<const std::uint16_t> units, const KeylessHashConstants& constants);

} // namespace engine2d
