// The account library's hashing helper: escaping for addresses, a signed
// parameter map, and the shifted texts, including the units that UTF-8
// cannot hold once shifted.
#include "online/account/TMSign.h"

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "services/FRSign.h"

TEST(TMSignTest, ValuesAreEscapedForAnAddressInUtf8)
{
    const struct {
        const char* value;
        const char* escaped;
    } cases[] = {
        { "", "" },
        { "Reef-7._~", "Reef-7._~" },
        { "a&b=c/d?e:f@g", "a&b=c/d?e:f@g" },
        { "two words", "two%20words" },
        { "100%", "100%25" },
        { "<\"{|}\\^`[]>", "%3C%22%7B%7C%7D%5C%5E%60%5B%5D%3E" },
        { "line\nend\x7f", "line%0Aend%7F" },
        { "\xe9\xad\x9a", "%E9%AD%9A" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TMSign::strFromObj(c.value), c.escaped) << c.value;
    }
}

TEST(TMSignTest, AParameterMapIsSignedKeyAfterValueInItsOwnOrder)
{
    EXPECT_EQ(TMSign::sign("reef"), FRSign::sign("reef"));
    std::map<std::string, std::string> parameters { { "uid", "7" }, { "name", "blue fin" } };
    std::map<std::string, std::string>& signedMap = TMSign::parametersSign(parameters);
    EXPECT_EQ(&signedMap, &parameters);
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(parameters.at("sign"), std::to_string(FRSign::sign("nameblue%20finuid7")));
    EXPECT_NE(parameters.at("sign"), std::to_string(FRSign::sign("uid7nameblue%20fin")));

    std::map<std::string, std::string> none;
    TMSign::parametersSign(none);
    EXPECT_EQ(none.at("sign"), std::to_string(FRSign::sign("")));
}

TEST(TMSignTest, ShiftedTextsMoveEveryUtf16UnitByOne)
{
    const struct {
        std::string text;
        std::string minus;
        std::string plus;
    } cases[] = {
        { "", "", "" },
        { "bcd", "abc", "cde" },
        // U+9B5A: one unit.
        { "\xe9\xad\x9a", "\xe9\xad\x99", "\xe9\xad\x9b" },
        // A pair's two halves both move: U+1F600 becomes U+1F1FF or U+1FA01.
        { "\xf0\x9f\x98\x80", "\xf0\x9f\x87\xbf", "\xf0\x9f\xa8\x81" },
        // U+10000 one less: U+D7FF, then a first half with nothing after it.
        { "\xf0\x90\x80\x80", "\xed\x9f\xbf\xef\xbf\xbd", "\xf0\x90\x90\x81" },
        // U+D7FF one more is half a pair; U+FFFF one more wraps to U+0000.
        { "\xed\x9f\xbf", "\xed\x9f\xbe", "\xef\xbf\xbd" },
        { "\xef\xbf\xbf", "\xef\xbf\xbe", std::string(1, '\0') },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TMSign::stringMinus1(c.text), c.minus) << c.text;
        EXPECT_EQ(TMSign::stringPlus1(c.text), c.plus) << c.text;
    }
    EXPECT_EQ(TMSign::stringMinus1(TMSign::stringPlus1("Blue fin \xe9\xad\x9a")), "Blue fin \xe9\xad\x9a");
}
