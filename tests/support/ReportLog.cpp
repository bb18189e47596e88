#include "tests/support/ReportLog.h"

#include <atomic>

namespace velorin_test {

namespace {

    // Reports may arrive from worker threads while a log comes or goes.
    std::atomic<ReportLog*> g_activeLog = nullptr;

} // namespace

ReportLog::ReportLog()
    : m_previousSink(engine2d::setReportSink(&ReportLog::record))
    , m_outer(g_activeLog)
{
    g_activeLog = this;
}

ReportLog::~ReportLog()
{
    g_activeLog = m_outer;
    // Waits for a report that still writes into this log: sinks run under
    // the channel's lock.
    engine2d::setReportSink(m_previousSink);
}

void ReportLog::record(const char* text)
{
    ReportLog* log = g_activeLog;
    if (!log) {
        return;
    }
    std::lock_guard<std::mutex> lock(log->m_mutex);
    log->m_lines.emplace_back(text);
}

std::vector<std::string> ReportLog::lines() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

std::string ReportLog::text() const
{
    std::string all;
    for (const std::string& line : lines()) {
        all += line + "\n";
    }
    return all;
}

} // namespace velorin_test
