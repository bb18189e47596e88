// The converter between property-list values and the engine's containers:
// texts and numbers to CCStrings, nested containers both ways with the same
// shape, values of other kinds left out, dates in whole seconds.
#include <string>

#include <gtest/gtest.h>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCAutoreleasePool.h"
#include "engine2d/cocoa/CCDate.h"
#include "engine2d/cocoa/CCDictionary.h"
#include "engine2d/cocoa/CCInteger.h"
#include "engine2d/cocoa/CCString.h"
#include "online/NSObjectConverter.h"
#include "tests/support/AssertCounter.h"

using namespace engine2d;

namespace {

// Wraps a C string as a text-kind FoundationValue, so case tables can mix texts with numbers and
// containers.
FoundationValue text(const char* t) { return FoundationValue { std::string(t) }; }

// Returns "(none)" when the key is absent or holds something other than a CCString, so a dropped
// or wrongly typed entry fails the comparison with a readable value instead of dereferencing a
// null cast.
std::string stringAt(const CCDictionary* dictionary, const std::string& key)
{
    const auto* value = dynamic_cast<const CCString*>(dictionary->objectForKey(key));
    return value ? value->getCString() : "(none)";
}

class ConverterTest : public ::testing::Test {
protected:
    // The converters return autoreleased engine objects that the tests never release, so the pool
    // is purged after every test.
    void TearDown() override { CCPoolManager::purgePoolManager(); }
};

} // namespace

// Each case goes through both the dictionary and the array converter, and both must give the same
// text: integers in decimal, doubles without trailing zeros (2.0 gives "2"), booleans as 1 and 0,
// and texts unchanged.
TEST_F(ConverterTest, NumbersBecomeTheirDecimalTexts)
{
    const struct {
        FoundationValue value;
        const char* text;
    } cases[] = {
        { { int64_t { 3 } }, "3" },
        { { int64_t { -1234567890123 } }, "-1234567890123" },
        { { 1.5 }, "1.5" },
        { { 0.1 }, "0.1" },
        { { 2.0 }, "2" },
        { { true }, "1" },
        { { false }, "0" },
        { text("3"), "3" },
    };
    for (const auto& c : cases) {
        // A one-entry dictionary keyed "n", built as a temporary for each case.
        CCDictionary* result = convertNSDictionaryToCCDictionary({ { "n", c.value } });
        EXPECT_EQ(stringAt(result, "n"), c.text);
        const FoundationArray one { c.value };
        CCArray* array = convertNSArrayToCCArray(&one);
        // Stops this case before the static_cast below would read from an empty array.
        ASSERT_EQ(array->count(), 1u);
        EXPECT_STREQ(static_cast<CCString*>(array->objectAtIndex(0))->getCString(), c.text);
    }
}

TEST_F(ConverterTest, NestedContainersKeepTheirShapeBothWays)
{
    // A dictionary holding an array whose elements are two dictionaries and one array, so each
    // container kind is nested inside the other.
    const FoundationDictionary original {
        { "name", text("Velorin") },
        { "coins", { int64_t { 250 } } },
        { "stages",
            { FoundationArray {
                { FoundationDictionary { { "id", text("1") }, { "open", text("1") } } },
                { FoundationDictionary { { "id", text("2") }, { "open", text("0") } } },
                { FoundationArray { text("a"), text("b") } },
            } } },
    };
    CCDictionary* engine = convertNSDictionaryToCCDictionary(original);
    EXPECT_EQ(engine->count(), 3u);
    // The dynamic_cast checks that the nested value came over as a CCArray and was not flattened
    // to a text; the ASSERT stops before a null dereference.
    auto* stages = dynamic_cast<CCArray*>(engine->objectForKey("stages"));
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->count(), 3u);
    auto* second = dynamic_cast<CCDictionary*>(stages->objectAtIndex(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(stringAt(second, "open"), "0");

    // Converting back must keep every entry, so the sizes match the original.
    const FoundationDictionary back = convertCCDictionaryToNSDictionary(engine);
    ASSERT_EQ(back.size(), original.size());
    // Numbers come back as texts.
    EXPECT_EQ(std::get<std::string>(back.at("coins").value), "250");
    const auto& backStages = std::get<FoundationArray>(back.at("stages").value);
    ASSERT_EQ(backStages.size(), 3u);
    // Reads element 1 of the returned array, so element order is checked as well as kind.
    EXPECT_EQ(std::get<std::string>(std::get<FoundationDictionary>(backStages[1].value).at("id").value), "2");
    const auto& inner = std::get<FoundationArray>(backStages[2].value);
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(std::get<std::string>(inner[1].value), "b");

    // And once more to the engine: the same texts in the same places.
    CCDictionary* again = convertNSDictionaryToCCDictionary(back);
    // Numbers became texts on the way back, and a second pass must still give the same "250".
    EXPECT_EQ(stringAt(again, "coins"), "250");
    EXPECT_EQ(stringAt(again, "name"), "Velorin");
}

TEST_F(ConverterTest, OtherKindsAreLeftOut)
{
    // Data, a null and a date are all dropped on the dictionary path, leaving only "kept"; the
    // date is dropped here even though the converter has its own date conversion.
    const FoundationDictionary original {
        { "data", { FoundationData { 1, 2, 3 } } },
        { "null", {} },
        { "date", { FoundationDate { 5.0 } } },
        { "kept", text("yes") },
    };
    CCDictionary* engine = convertNSDictionaryToCCDictionary(original);
    EXPECT_EQ(engine->count(), 1u);
    EXPECT_EQ(stringAt(engine, "kept"), "yes");

    // Nulls and data are skipped without leaving gaps: four elements give two.
    const FoundationArray elements { {}, text("a"), { FoundationData {} }, text("b") };
    CCArray* array = convertNSArrayToCCArray(&elements);
    EXPECT_EQ(array->count(), 2u);
    // A null array pointer gives an empty CCArray and a null string gives an empty CCString, never
    // a null result.
    EXPECT_EQ(convertNSArrayToCCArray(nullptr)->count(), 0u);
    EXPECT_STREQ(convertNSStringToCCString(nullptr)->getCString(), "");

    // In the other direction only CCString entries survive: the CCInteger and the CCDate are both
    // left out, so three entries give one.
    CCDictionary* mixed = CCDictionary::create();
    mixed->setObject(CCString::create("t"), "text");
    mixed->setObject(CCInteger::create(4), "integer");
    mixed->setObject(CCDate::create(), "date");
    const FoundationDictionary back = convertCCDictionaryToNSDictionary(mixed);
    EXPECT_EQ(back.size(), 1u);
    EXPECT_EQ(back.count("text"), 1u);
    EXPECT_TRUE(convertCCArrayToNSArray(nullptr).empty());
}

TEST_F(ConverterTest, AnIntegerKeyedDictionaryIsReportedAndLeftOut)
{
    CCDictionary* keyed = CCDictionary::create();
    // Integer keys cannot be carried over to the string-keyed FoundationDictionary.
    keyed->setObject(CCString::create("a"), 1);
    keyed->setObject(CCString::create("b"), 2);
    // AssertCounter counts assertions while it is in scope; two entries give two, so the report is
    // made per entry and not once per dictionary.
    velorin_test::AssertCounter asserts;
    EXPECT_TRUE(convertCCDictionaryToNSDictionary(keyed).empty());
    EXPECT_EQ(asserts.count(), 2);
}

TEST_F(ConverterTest, DatesAreWholeSeconds)
{
    const struct {
        double seconds;
        int stamp;
    } cases[] = { { 1.9, 1 }, { 0.0, 0 }, { 1700000000.75, 1700000000 }, { -1.5, -1 } };
    for (const auto& c : cases) {
        EXPECT_EQ(convertNSDateToCCDate({ c.seconds })->getTime(), c.stamp) << c.seconds;
    }
    // The reverse path turns the CCDate's whole-second time into a double count of seconds since
    // 1970, exactly 0 and 86400 here.
    CCDate* epoch = CCDate::create();
    epoch->setTime(0);
    EXPECT_EQ(convertCCDateToNSDate(epoch).secondsSince1970, 0.0);
    epoch->setTime(86400);
    EXPECT_EQ(convertCCDateToNSDate(epoch).secondsSince1970, 86400.0);
}
