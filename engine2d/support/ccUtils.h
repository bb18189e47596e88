// Small numeric helpers for texture sizes.
#pragma once

#include <cstdint>

namespace engine2d {

// The smallest power of two not below x; 0 gives 0, and so does anything
// above 2^31, which has no 32-bit power of two.
uint32_t ccNextPOT(uint32_t x);

} // namespace engine2d
