/*
 * Points VELORIN_HOME at a new temporary folder for as long as the object lives. The destructor
 * deletes the folder and restores the earlier value, or unsets the variable if there was none.
 */
#include "tests/support/TempHome.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace velorin_test {

TempHome::TempHome()
{
    // The earlier value is saved before setenv replaces it.
    const char* previous = std::getenv("VELORIN_HOME");
    m_hadPrevious = previous != nullptr;
    if (previous) {
        m_previous = previous;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "velorin-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
    setenv("VELORIN_HOME", m_path.c_str(), 1);
}

TempHome::~TempHome()
{
    std::error_code ignored;
    // Errors are ignored so that the destructor never throws.
    std::filesystem::remove_all(m_path, ignored);
    if (m_hadPrevious) {
        setenv("VELORIN_HOME", m_previous.c_str(), 1);
    } else {
        unsetenv("VELORIN_HOME");
    }
}

} // namespace velorin_test
