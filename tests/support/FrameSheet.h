// Sprite-frame sheets for tests that draw actors from named frames.
#pragma once

#include <string>
#include <vector>

namespace velorin_test {

// A sprite-frame sheet (format 2) of the frames, each the whole of its 8 x 8 image.
std::string frameSheet(const std::vector<std::string>& frames);

} // namespace velorin_test
