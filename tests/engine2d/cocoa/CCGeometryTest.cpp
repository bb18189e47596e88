/*
 * Tests the text forms of points, sizes and rects, both parsing and formatting, plus rect edges,
 * containment and exact equality. Parsing finds a braced pair anywhere in the text, converts each
 * piece as a number, and gives zeros for any malformed text. AssertCounter records the asserts
 * raised while it exists, so tests can check that bad text stays silent while a negative rect size
 * is reported.
 */
#include "engine2d/cocoa/CCGeometry.h"

#include "tests/support/AssertCounter.h"

#include <gtest/gtest.h>

using namespace engine2d;
using velorin_test::AssertCounter;

namespace {

struct PairCase {
    const char* text;
    float first;
    float second;
};

TEST(CCGeometry, PointAndSizeTextsParseOrGiveZero)
{
    // A pair needs exactly one brace level, with two non-empty pieces split by one comma and a
    // closing brace; text around it is ignored, and each piece is read as a leading number, so
    // "2px" gives 2 and "a" gives 0.
    const PairCase cases[] = {
        { "{3,4}", 3, 4 },
        { "pos{3,4}tail", 3, 4 },
        { "{-1.5, 2e1}", -1.5f, 20 },
        { "{2px,3}", 2, 3 }, // a trailing tail is ignored
        { "{a,b}", 0, 0 }, // accepted: both pieces convert to 0
        { "{3,4,5}", 0, 0 },
        { "{3,}", 0, 0 },
        { "{,4}", 0, 0 },
        { "{3}", 0, 0 },
        { "{{3,4}}", 0, 0 },
        { "{}", 0, 0 },
        { "3,4", 0, 0 },
        { "{3,4", 0, 0 },
        { "", 0, 0 },
        { nullptr, 0, 0 },
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        const CCPoint point = CCPointFromString(c.text);
        EXPECT_EQ(point.x, c.first);
        EXPECT_EQ(point.y, c.second);
        // Sizes parse with the same rules as points.
        const CCSize size = CCSizeFromString(c.text);
        EXPECT_EQ(size.width, c.first);
        EXPECT_EQ(size.height, c.second);
    }
}

struct RectCase {
    const char* text;
    float x, y, width, height;
};

TEST(CCGeometry, RectTextsParseOrGiveZero)
{
    // A rect needs outer braces holding two valid pairs separated by a comma; any other shape
    // gives all zeros.
    const RectCase cases[] = {
        { "{{1,2},{3,4}}", 1, 2, 3, 4 },
        { "frame {{-1.5,2},{3,4.25}} end", -1.5f, 2, 3, 4.25f },
        { "{{a,b},{3,4}}", 0, 0, 3, 4 }, // a pair of non-numbers is still a pair
        { "{{1,2},{3,4}", 0, 0, 0, 0 }, // one closing brace missing
        { "{{1,2}{3,4}}", 0, 0, 0, 0 }, // no comma between the pairs
        { "{{1,2},{3}}", 0, 0, 0, 0 },
        { "{{1,2,3},{4,5}}", 0, 0, 0, 0 },
        { "{1,2},{3,4}}", 0, 0, 0, 0 },
        { "}}}", 0, 0, 0, 0 },
        { "", 0, 0, 0, 0 },
        { nullptr, 0, 0, 0, 0 },
    };
    AssertCounter asserts;
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        const CCRect rect = CCRectFromString(c.text);
        EXPECT_EQ(rect.origin.x, c.x);
        EXPECT_EQ(rect.origin.y, c.y);
        EXPECT_EQ(rect.size.width, c.width);
        EXPECT_EQ(rect.size.height, c.height);
    }
    // Malformed rect text yields zeros without reporting.
    EXPECT_EQ(asserts.count(), 0);
}

TEST(CCGeometry, TextFormsRoundTrip)
{
    // Each number is written with six decimals.
    EXPECT_EQ(stringFromCCPoint(CCPoint(1, 2.5f)), "{1.000000,2.500000}");
    EXPECT_EQ(stringFromCCSize(CCSize(-3, 0.25f)), "{-3.000000,0.250000}");

    const CCRect rect(0, 0, 10, 20);
    const std::string text = stringFromCCRect(rect);
    EXPECT_EQ(text, "{{0.000000,0.000000},{10.000000,20.000000}}");
    EXPECT_TRUE(CCRectFromString(text.c_str()).equals(rect));

    const CCRect odd(-7.5f, 1.125f, 300.5f, 0);
    // These values are exact in binary and in six decimals, so the text round trip gives equal
    // values.
    EXPECT_TRUE(CCRectFromString(stringFromCCRect(odd).c_str()).equals(odd));
    const CCPoint point(-0.5f, 1e6f);
    EXPECT_TRUE(CCPointFromString(stringFromCCPoint(point).c_str()).equals(point));

    // %f writes huge values in full; nothing is cut off.
    const CCSize huge(3e38f, -3e38f);
    EXPECT_TRUE(CCSizeFromString(stringFromCCSize(huge).c_str()).equals(huge));
}

TEST(CCGeometry, NegativeRectSizeIsReportedAndKept)
{
    AssertCounter asserts;
    const CCRect rect = CCRectFromString("{{0,0},{-1,5}}");
    // A negative width is reported once, during parsing, yet the parsed value is kept.
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_EQ(asserts.lastTitle(), "Assert error");
    // rfind at position 0 checks that the message starts with this prefix.
    EXPECT_EQ(asserts.lastMessage().rfind("engine2d/cocoa/CCGeometry function:setRect line:", 0), 0u)
        << asserts.lastMessage();
    EXPECT_EQ(rect.size.width, -1);
    EXPECT_EQ(rect.size.height, 5);

    // Copies pass through setRect as well.
    CCRect copy = rect;
    EXPECT_EQ(asserts.count(), 2);
    copy = CCRect(1, 1, 1, 1);
    // Assigning a rect with a non-negative size raises nothing more.
    EXPECT_EQ(asserts.count(), 2);
}

TEST(CCGeometry, RectEdgesAndContainment)
{
    const CCRect rect(10, 20, 30, 40);
    EXPECT_EQ(rect.getMinX(), 10);
    // Max edges are origin plus size: 10 + 30 and 20 + 40.
    EXPECT_EQ(rect.getMaxX(), 40);
    EXPECT_EQ(rect.getMinY(), 20);
    EXPECT_EQ(rect.getMaxY(), 60);

    const struct {
        CCPoint point;
        bool inside;
    } cases[] = {
        { { 25, 40 }, true },
        { { 10, 20 }, true },
        { { 40, 60 }, true },
        { { 40, 20 }, true },
        { { 9.99f, 40 }, false },
        { { 40.01f, 40 }, false },
        { { 25, 19.9f }, false },
        { { 25, 60.1f }, false },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rect.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
    }
}

TEST(CCGeometry, EqualityIsExact)
{
    EXPECT_TRUE(CCPoint(1, 2).equals(CCPoint(1, 2)));
    // A difference in the last bits of a float already makes points unequal: equals uses no
    // tolerance.
    EXPECT_FALSE(CCPoint(1, 2).equals(CCPoint(1, 2.0000002f)));
    EXPECT_FALSE(CCSize(1, 2).equals(CCSize(2, 1)));
    EXPECT_FALSE(CCRect(0, 0, 1, 1).equals(CCRect(0, 0, 1, 2)));
    EXPECT_TRUE(CCRectZero.equals(CCRect(0, 0, 0, 0)));
}

} // namespace
