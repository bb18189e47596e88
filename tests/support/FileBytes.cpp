/*
 * Reads whole files as raw bytes and lists a file's moved-aside copies by scanning its directory
 * for a name prefix.
 */
#include "tests/support/FileBytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velorin_test {

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, which is how an unreadable file becomes
    // an empty vector.
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

std::vector<std::string> asideCopies(const std::string& path)
{
    namespace fs = std::filesystem;
    const std::string prefix = fs::path(path).filename().string() + ".unreadable-";
    std::vector<std::string> copies;
    // An error opening or stepping through the directory ends the scan quietly and returns what
    // was found so far.
    std::error_code error;
    for (fs::directory_iterator entry(fs::path(path).parent_path(), error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        // rfind at position 0 is a prefix test.
        if (entry->path().filename().string().rfind(prefix, 0) == 0) {
            copies.push_back(entry->path().string());
        }
    }
    // Numbered without leading zeros: the shorter number is the older.
    std::sort(copies.begin(), copies.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return copies;
}

} // namespace velorin_test
