#include "tests/support/FileBytes.h"

#include <fstream>
#include <iterator>

namespace velorin_test {

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace velorin_test
