// The bytes of a file the code under test wrote, read independently of the
// engine's own readers.
#pragma once

#include <string>
#include <vector>

namespace velorin_test {

// Empty when the file cannot be read.
std::vector<unsigned char> readFile(const std::string& path);

} // namespace velorin_test
