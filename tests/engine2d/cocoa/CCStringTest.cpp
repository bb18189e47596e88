/*
 * Tests CCString's number and boolean conversions, the length cap on formatted strings, equality
 * and copying, and the small CCDate and CCInteger value objects.
 */
#include "engine2d/cocoa/CCString.h"

#include <gtest/gtest.h>

#include <string>

#include "engine2d/cocoa/CCDate.h"
#include "engine2d/cocoa/CCInteger.h"
#include "tests/support/EngineObjectTest.h"

using namespace engine2d;

namespace {

class StringTest : public velorin_test::EngineObjectTest {};

TEST_F(StringTest, NumberConversions)
{
    struct Case {
        const char* text;
        int intValue;
        float floatValue;
        bool boolValue;
    };
    // intValue reads optional spaces, a sign and digits, stops at anything else and clamps
    // overflow to the int limits. floatValue also takes a fraction and an exponent. boolValue is
    // false only for "", "0" and lowercase "false", so "False" and "no" are true.
    const Case cases[] = {
        {"", 0, 0.0f, false},
        {"0", 0, 0.0f, false},
        {"false", 0, 0.0f, false},
        {"False", 0, 0.0f, true},
        {"FALSE", 0, 0.0f, true},
        {"no", 0, 0.0f, true},
        {"1", 1, 1.0f, true},
        {"12abc", 12, 12.0f, true},
        {"abc", 0, 0.0f, true},
        {" -7", -7, -7.0f, true},
        {"+42", 42, 42.0f, true},
        {"3.75", 3, 3.75f, true},
        {"-0.5e2x", 0, -50.0f, true},
        {"99999999999", 2147483647, 99999999999.0f, true},
        {"-99999999999", -2147483647 - 1, -99999999999.0f, true},
    };
    for (const Case& c : cases) {
        CCString string(c.text);
        EXPECT_EQ(string.intValue(), c.intValue) << '"' << c.text << '"';
        // EXPECT_FLOAT_EQ allows a few units in the last place, so the rounded float of
        // 99999999999 matches.
        EXPECT_FLOAT_EQ(string.floatValue(), c.floatValue) << '"' << c.text << '"';
        EXPECT_EQ(string.boolValue(), c.boolValue) << '"' << c.text << '"';
    }
}

TEST_F(StringTest, FormatFillsAndCutsAt100K)
{
    EXPECT_STREQ(CCString::createWithFormat("%d-%s", 5, "x")->getCString(), "5-x");
    const std::string huge(200000, 'h');
    CCString* cut = CCString::createWithFormat("%s", huge.c_str());
    // The result is cut to 102399 characters, one short of 100 × 1024.
    EXPECT_EQ(cut->length(), 102399u);
}

TEST_F(StringTest, EqualityAndCopies)
{
    CCString* text = CCString::create("fish");
    CCString same("fish");
    CCString other("shark");
    CCInteger number(4);
    EXPECT_TRUE(text->isEqual(&same));
    EXPECT_FALSE(text->isEqual(&other));
    // Equality needs another string with the same text; other classes and null are unequal.
    EXPECT_FALSE(text->isEqual(&number));
    EXPECT_FALSE(text->isEqual(nullptr));

    CCObject* copy = text->copy();
    EXPECT_NE(copy, text);
    EXPECT_TRUE(copy->isEqual(text));
    // The copy is a new object owned by the caller at count 1.
    EXPECT_EQ(copy->retainCount(), 1u);
    copy->release();
    EXPECT_EQ(CCString().length(), 0u);
}

TEST_F(StringTest, DatesCountWholeSeconds)
{
    CCDate* earlier = CCDate::create();
    CCDate* later = CCDate::create();
    // Two dates made one after the other differ by at most one second, as times count whole
    // seconds.
    EXPECT_LE(later->getTime() - earlier->getTime(), 1);
    later->setTime(earlier->getTime() + 5);
    EXPECT_EQ(later->secondsSince(earlier), 5);
    EXPECT_EQ(earlier->secondsSince(later), -5);
    // secondsSince is the receiver's time minus the argument's, signed, and 0 against null.
    EXPECT_EQ(later->secondsSince(nullptr), 0);
    EXPECT_EQ(CCInteger::create(-3)->getValue(), -3);
}

} // namespace
