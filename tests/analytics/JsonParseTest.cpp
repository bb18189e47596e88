/*
 * Tests JsonParse::parse against its nesting-depth and value-count limits under strict and lenient
 * syntax, and the log line it writes when it refuses a text. Helpers build nested brackets and
 * long arrays of repeated values. Each case captures standard error: a refusal must log exactly
 * one line and leave the output value untouched, and a success must log nothing. A second test
 * passes a too-deep document through the game data manager's cipher and cache file, then checks
 * that CDictionaryDataGather ends up empty with one log line.
 */
#include "analytics/JsonParse.h"
#include "analytics/CDictionaryDataGather.h"
#include "analytics/CGameDataManager.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using JsonParse::kMaxDepth;
using JsonParse::Syntax;

// Writes depth opening marks, then depth closing ones; nested(2) is [[]]. With an open of {"a":
// and an empty close, the caller appends the innermost value and the closing braces.
std::string nested(int depth, const char* open = "[", const char* close = "]")
{
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

// An array of `count` zeros, or objects of one member each.
std::string zeros(std::size_t count, const char* value = "0")
{
    std::string text = "[";
    for (std::size_t i = 0; i < count; ++i) {
        text += i ? "," : "";
        text += value;
    }
    return text + "]";
}

// Counts newline characters, so a refusal logged as one line counts as 1.
int lines(const std::string& log) { return static_cast<int>(std::count(log.begin(), log.end(), '\n')); }

TEST(JsonParse, AcceptsWhatEachSyntaxAllowsAndLogsEachRefusalOnce)
{
    struct Case {
        std::string text;
        Syntax syntax;
        bool parses;
    } cases[] = {
        { nested(kMaxDepth), Syntax::Strict, true },
        { nested(kMaxDepth + 1), Syntax::Strict, false },
        { nested(1001), Syntax::Lenient, false },
        // Appended: GCC 12 warns about replace() on this temporary (-Wrestrict).
        { nested(kMaxDepth + 1, "{\"a\":", "") + "1" + std::string(kMaxDepth + 1, '}'), Syntax::Lenient,
            false },
        { "[\"" + std::string(1001, '[') + "\"]", Syntax::Strict, true }, // brackets inside a string
        { "[\"\\\"" + std::string(1001, '{') + "\"]", Syntax::Strict, true },
        { "{\"a\":1,\"a\":2}", Syntax::Strict, true }, // servers repeat keys
        { "42", Syntax::Strict, false },
        { "42", Syntax::Lenient, true },
        { "{} trailing", Syntax::Strict, false },
        { "{} trailing", Syntax::Lenient, true },
        { "// note\n{}", Syntax::Strict, false },
        { "// note\n{}", Syntax::Lenient, true },
        { "{broken", Syntax::Lenient, false },
        { "", Syntax::Strict, false },
        // Values are counted at every level, before any is made: each object
        // below holds an array, three values with the comma before it.
        { zeros(JsonParse::kMaxElements), Syntax::Strict, true },
        { zeros(JsonParse::kMaxElements + 1), Syntax::Strict, false },
        { zeros(JsonParse::kMaxElements / 3, "{\"a\":[]}"), Syntax::Strict, true },
        { zeros(JsonParse::kMaxElements / 3 + 1, "{\"a\":[]}"), Syntax::Lenient, false },
        { "[\"" + std::string(2 * JsonParse::kMaxElements, ',') + "\"]", Syntax::Strict, true },
        // A quote inside a comment starts no string: the values after it are
        // counted, however the comment ends.
        { "/* \" */" + zeros(JsonParse::kMaxElements + 1) + "// \"", Syntax::Lenient, false },
        { "// \"\n" + zeros(JsonParse::kMaxElements + 1) + "// \"", Syntax::Lenient, false },
        { "// \"\r" + zeros(JsonParse::kMaxElements + 1) + "// \"", Syntax::Lenient, false },
        { "/* \" */" + nested(kMaxDepth + 1) + "// \"", Syntax::Lenient, false },
        { "/* \" */" + zeros(JsonParse::kMaxElements) + "// \"", Syntax::Lenient, true },
        // Brackets and commas inside a comment do not count; comment marks
        // inside a string start no comment.
        { "/* " + std::string(2 * JsonParse::kMaxElements, ',') + " */ []", Syntax::Lenient, true },
        { zeros(JsonParse::kMaxElements + 1, "\"/*\""), Syntax::Lenient, false },
        { zeros(JsonParse::kMaxElements + 1, "\"//\""), Syntax::Lenient, false },
    };
    // Each case captures stderr around a single parse; only the first 40 characters label a
    // failure, so the very long cases stay readable.
    for (const Case& c : cases) {
        Json::Value out("untouched");
        testing::internal::CaptureStderr();
        bool parsed = JsonParse::parse(c.text, c.syntax, out, "test text");
        std::string log = testing::internal::GetCapturedStderr();
        std::string shown = c.text.substr(0, 40);
        EXPECT_EQ(parsed, c.parses) << shown;
        // A success logs nothing; a refusal logs one line that starts with the description passed
        // to parse.
        EXPECT_EQ(lines(log), c.parses ? 0 : 1) << shown << "\n" << log;
        if (!c.parses) {
            EXPECT_EQ(out, Json::Value("untouched")) << shown;
            EXPECT_EQ(log.rfind("velorin: test text refused: ", 0), 0u) << log;
        }
    }
}

TEST(JsonParse, DeepCacheFileLeavesAnEmptyDocument)
{
    velorin_test::TempHome home;
    CGameDataManager manager;
    // The document is enciphered, written, read back and deciphered through the same calls a
    // cached game config takes, so the parser sees exactly what a stored file yields.
    std::string path = getLibraryPath() + "/Caches/gameconfig.num", enciphered, stored, text;
    ASSERT_TRUE(manager.Crypt(
        ("{\"a\":" + nested(1001) + "}").c_str(), enciphered, CGameDataManager::kEncipher, nullptr));
    ASSERT_TRUE(manager.WriteFile(path.c_str(), enciphered.c_str()));
    ASSERT_TRUE(manager.ReadFile(path.c_str(), stored));
    ASSERT_TRUE(manager.Crypt(stored.c_str(), text, CGameDataManager::kDecipher, nullptr));

    CDictionaryDataGather document;
    // The key set before parsing shows that a refused text clears the document rather than keeping
    // old content: its size is 0 afterwards.
    document.SetInt("before", 1);
    testing::internal::CaptureStderr();
    document.ParseFromString(text.c_str());
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(document.GetSize(), 0);
    EXPECT_FALSE(document.GetDictionary("a"));
    EXPECT_EQ(lines(log), 1) << log;
    // 1001 levels exceed the depth limit, and the single log line says so.
    EXPECT_NE(log.find("nested deeper than"), std::string::npos) << log;
}

} // namespace
