/*
 * Routes message boxes to the innermost live counter through a file-level pointer. The constructor
 * installs the recording hook and saves both the previous hook and the previous active counter.
 * The destructor restores both, so counters have to end in reverse order of creation for the chain
 * to unwind.
 */
#include "tests/support/AssertCounter.h"

#include <cstring>

namespace velorin_test {

namespace {

    AssertCounter* g_active = nullptr;

    // Reports read "<file> function:<name> line:<n>".
    std::string functionOf(const std::string& report)
    {
        size_t start = report.find(" function:");
        size_t end = report.rfind(" line:");
        // For "a.cpp function:draw line:12", start lands on " function:" and end on the last "
        // line:", so "draw" comes back. A report lacking either marker comes back whole.
        if (start == std::string::npos || end == std::string::npos || end < start) {
            return report;
        }
        start += std::strlen(" function:");
        return report.substr(start, end - start);
    }

} // namespace

AssertCounter::AssertCounter()
    : m_previousHook(engine2d::setMessageBoxHook(&AssertCounter::record))
    , m_outer(g_active)
{
    g_active = this;
}

AssertCounter::~AssertCounter()
{
    g_active = m_outer;
    engine2d::setMessageBoxHook(m_previousHook);
}

void AssertCounter::record(const char* message, const char* title)
{
    if (!g_active) {
        return;
    }
    g_active->m_count += 1;
    g_active->m_lastMessage = message;
    g_active->m_lastTitle = title;
    if (std::strcmp(title, "Assert error") == 0) {
        g_active->m_functions.push_back(functionOf(message));
    }
}

void AssertCounter::clear()
{
    m_count = 0;
    m_lastMessage.clear();
    m_lastTitle.clear();
    m_functions.clear();
}

} // namespace velorin_test
