// The bytes of a file the code under test wrote, read independently of the
// engine's own readers.
#pragma once

#include <string>
#include <vector>

namespace velorin_test {

// Empty when the file cannot be read.
std::vector<unsigned char> readFile(const std::string& path);

// The copies of a file that could not be read, moved aside beside it
// ("<path>.unreadable-<n>"), oldest first.
std::vector<std::string> asideCopies(const std::string& path);

} // namespace velorin_test
