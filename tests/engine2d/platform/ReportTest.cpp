/*
 * Tests engine2d::report, which formats like printf and writes one line per call to standard error
 * behind a "velorin: " prefix. A ReportLog takes the lines without the prefix while it is alive,
 * and the innermost of several nested logs takes them.
 */
#include "engine2d/platform/Report.h"

#include "tests/support/ReportLog.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using engine2d::report;

TEST(Report, OneLineOnStandardErrorWithTheProgramsPrefix)
{
    testing::internal::CaptureStderr();
    // The newline inside the argument becomes a space, so it cannot start a second report line.
    report("%s: more than %d %s", "/tmp/a\nforged line", 3, "bytes");
    // \r and \n each become a space, so \r\n gives two spaces.
    report("carriage\r\nreturn");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
        "velorin: /tmp/a forged line: more than 3 bytes\n"
        "velorin: carriage  return\n");
}

TEST(Report, LogsTakeTheLinesAndNestAndRestore)
{
    {
        velorin_test::ReportLog outer;
        report("first");
        {
            velorin_test::ReportLog inner;
            report("second %d", 2);
            EXPECT_EQ(inner.lines(), std::vector<std::string> { "second 2" });
        }
        report("third");
        EXPECT_EQ(outer.text(), "first\nthird\n");
    }
    testing::internal::CaptureStderr();
    report("back");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "velorin: back\n");
}

TEST(Report, WorkerThreadsReportWholeLines)
{
    velorin_test::ReportLog log;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker) {
        workers.emplace_back([worker] {
            for (int i = 0; i < 100; ++i) {
                report("worker %d event %d", worker, i);
            }
        });
    }
    for (std::thread& thread : workers) {
        thread.join();
    }
    std::vector<std::string> lines = log.lines();
    // 4 workers × 100 calls give 400 lines, and each must start with "worker ", so no line was
    // split or interleaved.
    ASSERT_EQ(lines.size(), 400u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.rfind("worker ", 0), 0u) << line;
    }
}
