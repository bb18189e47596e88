/*
 * Checks the two text decoders. bytesFromHex accepts only an even count of hex digits, in either
 * case, and returns false otherwise. percentDecode turns a percent sign followed by two hex digits
 * into one byte.
 */
#include "engine2d/support/HexText.h"

#include <gtest/gtest.h>

namespace {

TEST(HexText, DigitPairsBecomeBytesAndAnythingElseIsRefused)
{
    struct Case {
        const char* hex;
        bool ok;
        std::string bytes;
    };
    const Case cases[] = {
        { "", true, "" },
        { "00ff7Fa0", true, std::string("\x00\xff\x7f\xa0", 4) },
        { "abc", false, "" }, // odd length
        { "0g", false, "" },
        { "-1", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        std::string bytes;
        EXPECT_EQ(engine2d::bytesFromHex(c.hex, bytes), c.ok);
        if (c.ok) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
}

TEST(HexText, PercentEscapesAreUndoneAndAStrayPercentStandsForItself)
{
    const std::pair<const char*, std::string> cases[] = {
        { "a%20b", "a b" },
        { "%E9%b1%BC", "\xe9\xb1\xbc" },
        { "100%", "100%" },
        { "%4", "%4" },
        { "%zz%41", "%zzA" },
        { "%%41", "%A" },
    };
    // In "%%41" the first percent sign has no two hex digits after it, so it stays as written,
    // while the second still decodes to A.
    for (const auto& [text, decoded] : cases) {
        EXPECT_EQ(engine2d::percentDecode(text), decoded) << text;
    }
}

} // namespace
