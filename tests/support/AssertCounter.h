// Counts the message boxes (assertion reports among them) shown while it
// lives, remembering the last text and title and the function named by each
// assertion report. Restores the previous hook when it goes; counters may
// nest, the innermost one counts.
#pragma once

#include "engine2d/platform/CCCommon.h"

#include <string>
#include <vector>

namespace velorin_test {

class AssertCounter {
public:
    AssertCounter();
    ~AssertCounter();
    AssertCounter(const AssertCounter&) = delete;
    AssertCounter& operator=(const AssertCounter&) = delete;

    int count() const { return m_count; }
    const std::string& lastMessage() const { return m_lastMessage; }
    const std::string& lastTitle() const { return m_lastTitle; }

    // The latest assertion report named this checking function.
    bool lastReportFrom(const std::string& function) const
    {
        return m_lastMessage.find(" function:" + function + " line:") != std::string::npos;
    }

    // The function named by every assertion report so far, in order.
    const std::vector<std::string>& functions() const { return m_functions; }
    bool empty() const { return m_count == 0; }
    void clear();

private:
    static void record(const char* message, const char* title);

    int m_count = 0;
    std::string m_lastMessage;
    std::string m_lastTitle;
    std::vector<std::string> m_functions;
    engine2d::MessageBoxHook m_previousHook;
    AssertCounter* m_outer;
};

} // namespace velorin_test
