// Takes the lines of the report channel while it lives, instead of standard
// error, and restores the previous sink when it goes. Logs may nest; the
// innermost one takes the lines.
//
//     velorin_test::ReportLog log;
//     ... code that reports ...
//     EXPECT_EQ(log.lines().size(), 1u);
//     EXPECT_NE(log.text().find("refused"), std::string::npos) << log.text();
#pragma once

#include "engine2d/platform/Report.h"

#include <mutex>
#include <string>
#include <vector>

namespace velorin_test {

class ReportLog {
public:
    ReportLog();
    ~ReportLog();
    ReportLog(const ReportLog&) = delete;
    ReportLog& operator=(const ReportLog&) = delete;

    // The texts reported so far (without the prefix), in order. Reports may
    // come from worker threads.
    std::vector<std::string> lines() const;
    // Every text followed by a line break.
    std::string text() const;

private:
    static void record(const char* text);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    engine2d::ReportSink m_previousSink;
    ReportLog* m_outer;
};

} // namespace velorin_test
