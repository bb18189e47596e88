// A fresh, empty VELORIN_HOME for one test, removed with its contents afterwards.
#pragma once

#include <string>

namespace velorin_test {

class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
    bool m_hadPrevious = false;
};

} // namespace velorin_test
