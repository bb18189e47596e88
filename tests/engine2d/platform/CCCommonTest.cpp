/*
 * Tests the assertion and message-box helpers. CCAssert returns whether its condition held. When
 * the condition fails, it reports a message box titled "Assert error", whose text is the source
 * path without its extension plus the function and line, and then lets the caller carry on. While
 * an AssertCounter is alive, it takes those reports and keeps their count, last title and last
 * message. A counter made inside another takes the reports until it ends.
 */
#include "engine2d/platform/CCCommon.h"

#include "tests/support/AssertCounter.h"

#include <gtest/gtest.h>

using namespace engine2d;
using velorin_test::AssertCounter;

namespace {

// Fails its check on a null pointer and must carry on safely.
int lengthOrMinusOne(const char* text, int& reached)
{
    // A failed check returns false, and that return is what keeps the null pointer from reaching
    // std::string below.
    if (!CCAssert(text != nullptr, "text must not be null")) {
        return -1;
    }
    reached += 1;
    return static_cast<int>(std::string(text).size());
}

TEST(AssertionBox, ReportsFileFunctionAndLineThenContinues)
{
    AssertCounter asserts;
    int reached = 0;

    EXPECT_EQ(lengthOrMinusOne("abc", reached), 3);
    EXPECT_EQ(asserts.count(), 0);

    // The +1 names the line of the CCAssert call, so the two lines must stay next to each other.
    const int line = __LINE__ + 1;
    const bool passed = CCAssert(1 + 1 == 3, "arithmetic");
    EXPECT_FALSE(passed);
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_EQ(asserts.lastTitle(), "Assert error");
    // The path loses ".cpp", and TestBody is the method gtest generates to hold a test's body.
    EXPECT_EQ(asserts.lastMessage(),
        "tests/engine2d/platform/CCCommonTest function:TestBody line:" + std::to_string(line));

    EXPECT_EQ(lengthOrMinusOne(nullptr, reached), -1);
    EXPECT_EQ(asserts.count(), 2);
    // Still 1, because the null call returned before incrementing.
    EXPECT_EQ(reached, 1);
    EXPECT_NE(asserts.lastMessage().find(" function:lengthOrMinusOne line:"), std::string::npos);
}

TEST(AssertionBox, ReportTextFromItsParts)
{
    AssertCounter asserts;
    reportAssertFailure("engine2d/platform/linux/CCApplication.cpp", "openURL", 42);
    EXPECT_EQ(asserts.lastMessage(), "engine2d/platform/linux/CCApplication function:openURL line:42");
    reportAssertFailure("engine2d/some.dir/CCFile", "f", 1); // a dot in a folder is no extension
    EXPECT_EQ(asserts.lastMessage(), "engine2d/some.dir/CCFile function:f line:1");
}

TEST(MessageBox, NullTextsShowEmptyAndCountersNest)
{
    AssertCounter outer;
    // Null texts come out as empty strings rather than failing.
    CCMessageBox(nullptr, nullptr);
    EXPECT_EQ(outer.count(), 1);
    EXPECT_EQ(outer.lastMessage(), "");
    EXPECT_EQ(outer.lastTitle(), "");
    {
        AssertCounter inner;
        CCMessageBox("Saved", "Info");
        EXPECT_EQ(inner.count(), 1);
        EXPECT_EQ(inner.lastTitle(), "Info");
    }
    // The inner counter took its report and left the outer one untouched; once it is gone, reports
    // reach the outer one again.
    EXPECT_EQ(outer.count(), 1);
    CCMessageBox("Again", "Info");
    EXPECT_EQ(outer.count(), 2);
    EXPECT_EQ(outer.lastMessage(), "Again");
}

} // namespace
