/*
 * Points VELORIN_BUNDLE at a new temporary folder for as long as the object lives. The destructor
 * deletes the folder and puts back the earlier value, or unsets the variable if there was none.
 */
#include "tests/support/TempBundle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace velorin_test {

TempBundle::TempBundle()
{
    // The earlier value is saved before setenv overwrites it, so the destructor can restore it.
    const char* previous = std::getenv("VELORIN_BUNDLE");
    m_hadPrevious = previous != nullptr;
    if (previous) {
        m_previous = previous;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "velorin-bundle-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern string becomes the folder's path.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
    setenv("VELORIN_BUNDLE", m_path.c_str(), 1);
}

TempBundle::~TempBundle()
{
    // Removal errors are ignored so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
    if (m_hadPrevious) {
        setenv("VELORIN_BUNDLE", m_previous.c_str(), 1);
    } else {
        unsetenv("VELORIN_BUNDLE");
    }
}

std::string TempBundle::write(const std::string& relativePath, const std::string& bytes) const
{
    // An absolute relativePath would replace the bundle path under the / operator, so the path
    // must be relative.
    std::filesystem::path full = std::filesystem::path(m_path) / relativePath;
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
}

} // namespace velorin_test
