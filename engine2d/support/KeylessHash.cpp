/*
 * Computes the keyless hash of 16-bit code units, reading them from the last to the first.
 */
#include "engine2d/support/KeylessHash.h"

namespace engine2d {

std::int32_t keylessHash(std::span<const std::uint16_t> units, const KeylessHashConstants& constants)
{
    if (units.empty()) {
        return constants.emptyValue;
    }
    std::uint32_t h = 0;
    for (auto unit = units.rbegin(); unit != units.rend(); ++unit) {
        // With kSignHashConstants, the one-unit text 65 gives 0 + 65 * 131 = 8515, below the fold
        // mask, so the hash is 8515.
        h = ((h << constants.shift) & constants.keepMask) + *unit * constants.multiplier;
        if (std::uint32_t fold = h & constants.foldMask) {
            h ^= fold >> constants.foldShift;
        }
    }
    return static_cast<std::int32_t>(h);
}

} // namespace engine2d
