/*
 * Tests the JSON wrapper's reading rules. Typed getters fall back to the caller's default on
 * missing or mistyped members, nested dictionaries come back as independent copies, and array
 * access is bounds-checked. A document whose root is not an object answers every member lookup
 * with defaults. The last test writes a document and parses it back.
 */
#include "analytics/CDictionaryDataGather.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// One document holds each JSON type, so a single parse feeds every getter case; it has ten
// top-level members.
const char* kDocument = R"({
    "count": 12, "ratio": 2.5, "flag": true, "digits": "12", "name": "reef",
    "empty": {}, "child": {"level": 3}, "list": [1.5, "x", {"k": 1}],
    "huge": 1e20, "nothing": null
})";

TEST(CDictionaryDataGather, GettersGiveDefaultsForMissingAndMistypedMembers)
{
    CDictionaryDataGather doc;
    doc.ParseFromString(kDocument);
    EXPECT_EQ(doc.GetInt("count", -1), 12);
    // Numbers are truncated to int (2.5 gives 2) and true reads as 1, but a numeric string like
    // "12" does not convert.
    EXPECT_EQ(doc.GetInt("ratio", -1), 2);
    EXPECT_EQ(doc.GetInt("flag", -1), 1);
    EXPECT_EQ(doc.GetInt("digits", -1), -1);
    EXPECT_EQ(doc.GetInt("missing", -1), -1);
    EXPECT_EQ(doc.GetInt("huge", -1), -1) << "a number that does not fit an int reads as absent";
    EXPECT_DOUBLE_EQ(doc.GetDouble("count", 0), 12.0);
    EXPECT_DOUBLE_EQ(doc.GetDouble("name", 7.0), 7.0);
    EXPECT_STREQ(doc.GetString("name"), "reef");
    // GetString returns a C pointer, which is null when the member is missing or not a string.
    EXPECT_EQ(doc.GetString("count"), nullptr);
    EXPECT_EQ(doc.GetString("missing"), nullptr);
    EXPECT_EQ(doc.GetSize(), 10) << "reading never adds members";
}

TEST(CDictionaryDataGather, NestedDocumentsAreCopies)
{
    CDictionaryDataGather doc;
    doc.ParseFromString(kDocument);
    auto child = doc.GetDictionary("child");
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetInt("level", 0), 3);
    // Changing the copy must leave doc untouched, so the second read still gives 3.
    child->SetInt("level", 9);
    EXPECT_EQ(doc.GetDictionary("child")->GetInt("level", 0), 3);
    auto empty = doc.GetDictionary("empty");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetSize(), 0);
    EXPECT_FALSE(doc.GetDictionary("count"));
    EXPECT_FALSE(doc.GetDictionary("missing"));
}

TEST(CDictionaryDataGather, ArrayItems)
{
    CDictionaryDataGather doc;
    doc.ParseFromString(kDocument);
    EXPECT_DOUBLE_EQ(doc.GetArrayDouble("list", 0, -1), 1.5);
    EXPECT_DOUBLE_EQ(doc.GetArrayDouble("list", 1, -1), -1) << "a string item";
    // Valid indexes run from 0 to size - 1, so index 3 of a three-item list reads as absent.
    EXPECT_DOUBLE_EQ(doc.GetArrayDouble("list", 3, -1), -1) << "index equal to the size";
    EXPECT_EQ(doc.ValidateArrayItem("list", 3), nullptr);
    EXPECT_EQ(doc.ValidateArrayItem("name", 0), nullptr);
    auto item = doc.GetArrayDictionary("list", 2);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetInt("k", 0), 1);
    EXPECT_FALSE(doc.GetArrayDictionary("list", 0));
}

TEST(CDictionaryDataGather, AppendArrayDoubleCreatesButNeverOverwrites)
{
    CDictionaryDataGather doc;
    EXPECT_EQ(doc.AppendArrayDouble("samples", 1.0), 1);
    // The result is 1 whenever a value was appended, whether or not the array was new. A member
    // that is not an array keeps its value, and 0 comes back.
    EXPECT_EQ(doc.AppendArrayDouble("samples", 2.0), 1);
    EXPECT_DOUBLE_EQ(doc.GetArrayDouble("samples", 1, 0), 2.0);
    doc.SetString("label", "keep");
    EXPECT_EQ(doc.AppendArrayDouble("label", 3.0), 0);
    EXPECT_STREQ(doc.GetString("label"), "keep");
}

TEST(CDictionaryDataGather, DocumentsThatAreNotObjectsAnswerWithDefaults)
{
    // Covers empty text, malformed JSON and each non-object root; every one must answer like an
    // empty object.
    for (const char* text : { "", "[1,2,3]", "42", "\"text\"", "{broken", "null" }) {
        CDictionaryDataGather doc;
        doc.ParseFromString(text);
        EXPECT_EQ(doc.GetInt("a", 5), 5) << text;
        EXPECT_EQ(doc.GetString("a"), nullptr) << text;
        EXPECT_FALSE(doc.GetDictionary("a")) << text;
        std::vector<std::string> names { "stale" };
        // GetMemberNames clears the vector first, so the stale entry must be gone.
        doc.GetMemberNames(names);
        EXPECT_TRUE(names.empty()) << text;
    }
    CDictionaryDataGather array;
    array.ParseFromString("[1,2,3]");
    // GetSize also counts array items, so an array root reports 3 even though member lookups fail.
    EXPECT_EQ(array.GetSize(), 3);
    array.Clear();
    EXPECT_EQ(array.GetSize(), 0);
}

TEST(CDictionaryDataGather, WritesAndReadsBack)
{
    CDictionaryDataGather doc, inner;
    inner.SetString("s", "\xe9\xad\x9a");
    doc.SetInt("b", 2);
    doc.SetDouble("a", 0.5);
    doc.SetDictionary("inner", &inner);
    // A null nested dictionary is skipped, as the member list at the end confirms.
    doc.SetDictionary("ignored", nullptr);
    std::string text;
    doc.ToString(text);
    EXPECT_NE(text.find('\n'), std::string::npos) << "styled, one member per line";
    EXPECT_LT(text.find("\"a\""), text.find("\"b\"")) << "members sorted by name";
    CDictionaryDataGather back;
    back.ParseFromString(text.c_str());
    EXPECT_EQ(back.GetInt("b", 0), 2);
    EXPECT_DOUBLE_EQ(back.GetDouble("a", 0), 0.5);
    EXPECT_STREQ(back.GetDictionary("inner")->GetString("s"), "\xe9\xad\x9a");
    std::vector<std::string> names;
    back.GetMemberNames(names);
    EXPECT_EQ(names, (std::vector<std::string> { "a", "b", "inner" }));
}

} // namespace
