#include "tests/support/AssertCounter.h"

namespace velorin_test {

namespace {

    AssertCounter* g_active = nullptr;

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
    if (!g_active)
        return;
    g_active->m_count += 1;
    g_active->m_lastMessage = message;
    g_active->m_lastTitle = title;
}

} // namespace velorin_test
