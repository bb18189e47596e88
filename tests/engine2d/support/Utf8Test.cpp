// UTF-8 made from code points and UTF-16 units, at the boundaries of each
// encoded length, and what becomes of values UTF-8 cannot hold.
#include <gtest/gtest.h>

#include "engine2d/support/Utf8.h"

TEST(Utf8Test, CodePointsEncodeAtEachLengthAndUnholdableOnesBecomeTheReplacement)
{
    const struct {
        char32_t code;
        const char* bytes;
    } cases[] = {
        { 0x7F, "\x7f" },
        { 0x80, "\xc2\x80" },
        { 0x7FF, "\xdf\xbf" },
        { 0x800, "\xe0\xa0\x80" },
        { 0xFFFF, "\xef\xbf\xbf" },
        { 0x10000, "\xf0\x90\x80\x80" },
        { 0x10FFFF, "\xf4\x8f\xbf\xbf" },
        { 0xD800, "\xef\xbf\xbd" },
        { 0xDFFF, "\xef\xbf\xbd" },
        { 0x110000, "\xef\xbf\xbd" },
    };
    for (const auto& c : cases) {
        std::string out;
        Utf8::append(out, c.code);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned long>(c.code);
        if (c.code <= 0x10FFFF && (c.code < 0xD800 || c.code > 0xDFFF)) {
            EXPECT_TRUE(Utf8::isValid(out));
        }
    }
}

TEST(Utf8Test, Utf16UnitsComeBackAsTheTextTheyCameFrom)
{
    const std::string text = "fin \xe9\xad\x9a \xf0\x9f\x90\x9f";
    EXPECT_EQ(Utf8::fromUtf16(Utf8::toUtf16(text)), text);
    // Halves without their other half.
    EXPECT_EQ(Utf8::fromUtf16({ 0xD83D, 'a' }), "\xef\xbf\xbd" "a");
    EXPECT_EQ(Utf8::fromUtf16({ 'a', 0xDC1F }), "a\xef\xbf\xbd");
    EXPECT_EQ(Utf8::fromUtf16({}), "");
}
