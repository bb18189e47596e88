/*
 * Tests engine2d::base64Decode through the decode helper, which calls it and returns the reported
 * length, the decoded bytes and whether an output buffer was handed back. The cases cover
 * characters outside the alphabet being skipped, padding, unpadded tails, a lone trailing six-bit
 * symbol being rejected or dropped, and empty input.
 */
#include "engine2d/support/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Decoded {
    int length;
    std::string bytes;
    bool hasBuffer;
};

Decoded decode(const std::string& text)
{
    // out starts non-null, so hasBuffer false shows that the decoder set it to null.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    int length = engine2d::base64Decode(
        reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()), &out);
    // Bytes are copied only when out is non-null, using the returned length.
    Decoded result { length, out ? std::string(reinterpret_cast<char*>(out), length) : "", out != nullptr };
    delete[] out;
    return result;
}

} // namespace

TEST(Base64, DecodesSkippingCharactersOutsideTheAlphabet)
{
    struct Case {
        const char* text;
        const char* bytes;
    } cases[] = {
        { "YWJj", "abc" },
        { "YW\nJj", "abc" },
        { " Y W J j \r\n", "abc" },
        { "YWJjZA==", "abcd" },
        { "YWJjZGU=", "abcde" },
        { "YQ==trailing junk is never read", "a" },
        { "+/+/", "\xfb\xff\xbf" },
    };
    for (const Case& c : cases) {
        Decoded decoded = decode(c.text);
        EXPECT_TRUE(decoded.hasBuffer) << c.text;
        EXPECT_EQ(decoded.bytes, c.bytes) << c.text;
    }
}

TEST(Base64, UnpaddedLastGroupIsKept)
{
    EXPECT_EQ(decode("YWJjZA").bytes, "abcd");
    EXPECT_EQ(decode("YWJjZGU").bytes, "abcde");
}

TEST(Base64, LoneSixBitsAreAnErrorBeforePaddingAndDroppedAtTheEnd)
{
    // A single symbol followed by '=' cannot form a byte, so the whole decode fails with length 0
    // and a null buffer.
    for (const char* text : { "YW\nJjZ=", "Q=", "YWJjZ===" }) {
        Decoded decoded = decode(text);
        EXPECT_EQ(decoded.length, 0) << text;
        EXPECT_FALSE(decoded.hasBuffer) << text;
    }
    struct Case {
        const char* text;
        const char* bytes;
    } dropped[] = { { "YWJjZ", "abc" }, { "YW\nJjZ\n", "abc" }, { "Q", "" } };
    for (const Case& c : dropped) {
        Decoded decoded = decode(c.text);
        EXPECT_TRUE(decoded.hasBuffer) << c.text;
        EXPECT_EQ(decoded.bytes, c.bytes) << c.text;
    }
}

TEST(Base64, EmptyTextDecodesToNothing)
{
    Decoded decoded = decode("");
    EXPECT_EQ(decoded.length, 0);
    // Empty input still hands back a non-null buffer of length 0.
    EXPECT_TRUE(decoded.hasBuffer);
}
