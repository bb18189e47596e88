/*
 * Checks the MD5, SHA-1 and SHA-256 helpers against known test vectors, requiring the hex form,
 * the raw bytes and toHex of those raw bytes to agree. A second test feeds bytes that include zero
 * to confirm input is hashed by its length, not cut at a zero byte.
 */
#include "engine2d/platform/Digest.h"

#include <gtest/gtest.h>

#include <string>

using engine2d::Digest::Kind;

namespace {

TEST(DigestTest, DigestsMatchTheStandardsTestVectors)
{
    struct Case {
        Kind kind;
        const char* input;
        const char* hex;
    };
    const Case cases[] = {
        { Kind::MD5, "", "d41d8cd98f00b204e9800998ecf8427e" },
        { Kind::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72" },
        { Kind::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { Kind::SHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
        { Kind::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(engine2d::Digest::hex(c.kind, c.input), c.hex);
        std::string raw = engine2d::Digest::raw(c.kind, c.input);
        // The raw digest is binary, with two hex characters per byte: MD5's 16 bytes give 32.
        EXPECT_EQ(raw.size() * 2, std::string(c.hex).size());
        EXPECT_EQ(engine2d::Digest::toHex(raw), c.hex);
    }
    EXPECT_EQ(engine2d::Digest::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(engine2d::Digest::sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(DigestTest, BytesOfAnyValueIncludingZeroAreHashedWhole)
{
    // The explicit length of 3 is needed; built from a char* alone, the string would stop at the
    // leading zero and be empty.
    const std::string bytes("\x00\xff\x10", 3);
    EXPECT_EQ(engine2d::Digest::toHex(bytes), "00ff10");
    // Were the input cut at the zero byte, this would hash the empty string and the two would
    // match.
    EXPECT_NE(engine2d::Digest::sha1Hex(bytes), engine2d::Digest::sha1Hex(std::string()));
}

} // namespace
