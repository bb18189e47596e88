// The device most tests assume: a standard-density phone. Fixtures put the
// engine there before each test and back after it, so that no test depends on
// what an earlier one in the same process left: the device profile that the
// resource resolver and the GL view read, and the director's content scale
// that sprites, frames and textures measure points by.
#pragma once

namespace velorin_test {

void useStandardDevice();

} // namespace velorin_test
