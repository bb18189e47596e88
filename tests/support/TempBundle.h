// A fresh, empty resource bundle for one test: VELORIN_BUNDLE points at a
// temporary folder, removed with its contents afterwards.
#pragma once

#include <string>

namespace velorin_test {

class TempBundle {
public:
    TempBundle();
    ~TempBundle();
    TempBundle(const TempBundle&) = delete;
    TempBundle& operator=(const TempBundle&) = delete;

    const std::string& path() const { return m_path; }
    // Writes a file at a path relative to the bundle, making its folders;
    // returns the full path.
    std::string write(const std::string& relativePath, const std::string& bytes) const;

private:
    std::string m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

} // namespace velorin_test
