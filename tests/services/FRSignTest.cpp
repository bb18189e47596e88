/*
 * Tests FRSign against known answers on the client and the server-side code. It also checks order
 * sensitivity, non-negative results on long texts, and signWithDictionary, which joins an object's
 * text values, sorted, with commas.
 */
#include "services/FRSign.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/ServerFormats.h"

#include <gtest/gtest.h>

namespace {

TEST(FRSign, KnownAnswersOnBothSides)
{
    for (const auto& c : velorin_test::known::kFRSign) {
        EXPECT_EQ(FRSign::sign(c.text), c.sign) << c.text;
        EXPECT_EQ(velorin_test::server::frSign(c.text), c.sign) << c.text;
    }
}

TEST(FRSign, CharacterOrderMattersAndResultsAreNeverNegative)
{
    EXPECT_NE(FRSign::sign("ab"), FRSign::sign("ba"));
    std::string text;
    // The text grows to 1600 bytes, and every prefix must still sign to zero or more.
    for (int i = 0; i < 400; ++i) {
        text += static_cast<char>('0' + i % 10);
        text += "\xef\xbf\xbf"; // U+FFFF, the largest code unit
        EXPECT_GE(FRSign::sign(text), 0);
    }
}

TEST(FRSign, SignsDictionaryValuesSortedAndJoined)
{
    Json::Value values(Json::objectValue);
    values["x"] = "b";
    values["y"] = "a";
    EXPECT_EQ(FRSign::signWithDictionary(values), std::to_string(FRSign::sign("a,b")));
    values["z"] = 7; // not text: takes no part, leaves no trailing comma
    EXPECT_EQ(FRSign::signWithDictionary(values), std::to_string(FRSign::sign("a,b")));
    // An empty object signs to "1". A non-object or a null gives no value.
    EXPECT_EQ(FRSign::signWithDictionary(Json::Value(Json::objectValue)), "1");
    EXPECT_FALSE(FRSign::signWithDictionary(Json::Value("text")).has_value());
    EXPECT_FALSE(FRSign::signWithDictionary(Json::Value()).has_value()) << "a missing dictionary";
}

} // namespace
