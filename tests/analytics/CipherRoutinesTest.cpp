/*
 * Checks the client's Base64, XXTEA and CGameDataManager::Crypt against shared known-answer tables
 * and against the test server's own implementations, so both sides turn the same input into the
 * same text. Small wrappers turn the client's pointer-and-length calls into string-in, string-out
 * functions. Further tests pin down how Base64 decodes malformed text and respects its size bound,
 * the XXTEA length rules, the adjacent-character swap, and the refusals, round trips and key
 * choice of Crypt. The Crypt tests run inside a TempHome, and the last one sets and then removes
 * the CipherKey setting in the environment.
 */
#include "analytics/CipherRoutines.h"
#include "analytics/CGameDataManager.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace known = velorin_test::known;
namespace server = velorin_test::server;

// Calls Base64Encode twice: first with null pointers to get the encoded length for this byte
// count, then for real into a buffer one byte larger. The string is cut to the length the second
// call returns.
std::string encode(const std::string& bytes)
{
    std::vector<char> out(Base64Encode(nullptr, nullptr, bytes.size()) + 1, '\0');
    std::size_t n
        = Base64Encode(reinterpret_cast<const std::uint8_t*>(bytes.data()), out.data(), bytes.size());
    return std::string(out.data(), n);
}

// Uses the same two-pass pattern for decoding: a null output makes Base64Decode return its size
// bound. The extra byte leaves room for the zero the decoder writes when the bytes fall short of
// that bound, as the size-bound test below shows.
std::string decode(const std::string& text)
{
    std::vector<std::uint8_t> out(Base64Decode(text.c_str(), nullptr) + 1);
    std::size_t n = Base64Decode(text.c_str(), out.data());
    return std::string(reinterpret_cast<char*>(out.data()), n);
}

// The output has 8 spare bytes because enciphering pads up to a whole 8-byte group: 9 bytes come
// back as 16 in the padding test. Deciphering writes as many bytes as it reads, so that result is
// cut to the input size.
std::string xxtea(const std::string& bytes, const std::string& key, bool encipher)
{
    std::vector<std::uint8_t> out(bytes.size() + 8);
    const auto* in = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const auto* k = reinterpret_cast<const std::uint8_t*>(key.data());
    if (encipher) {
        return std::string(
            reinterpret_cast<char*>(out.data()), XXTEAEncrypt(in, out.data(), bytes.size(), k));
    }
    // The decipher routine reports success as 1 and refusal as 0, so a refused case fails here
    // rather than returning garbage silently.
    EXPECT_EQ(XXTEADecrypt(in, out.data(), bytes.size(), k), 1);
    return std::string(reinterpret_cast<char*>(out.data()), bytes.size());
}

TEST(KnownAnswers, Base64OnBothSides)
{
    // Each case must round-trip on the client and also match the server's Base64 exactly, in both
    // directions.
    for (const auto& c : known::kBase64) {
        EXPECT_EQ(encode(c.plain), c.encoded);
        EXPECT_EQ(decode(c.encoded), c.plain);
        EXPECT_EQ(server::base64Encode(c.plain), c.encoded);
        EXPECT_EQ(server::base64Decode(c.encoded), c.plain);
    }
}

TEST(KnownAnswers, XxteaOnBothSides)
{
    for (const auto& c : known::kXxtea) {
        // The table holds hex text; bytesFromHex turns the key, plain and cipher into raw bytes
        // for both implementations, and hexFromBytes turns results back for comparison.
        std::string key = server::bytesFromHex(c.keyHex), plain = server::bytesFromHex(c.plainHex);
        std::string cipher = server::bytesFromHex(c.cipherHex);
        EXPECT_EQ(server::hexFromBytes(server::xxtea(plain, key, true)), c.cipherHex);
        EXPECT_EQ(server::xxtea(cipher, key, false), plain);
        // The client enciphers whole 8-byte groups only.
        if (plain.size() % 8 == 0) {
            EXPECT_EQ(server::hexFromBytes(xxtea(plain, key, true)), c.cipherHex);
            EXPECT_EQ(xxtea(cipher, key, false), plain);
        }
    }
}

TEST(KnownAnswers, NumTextsOnBothSides)
{
    // A null key makes Crypt use the built-in key, and the results must equal what the server's
    // encodeNum and decodeNum produce for the same table.
    velorin_test::TempHome home;
    CGameDataManager manager;
    for (const auto& c : known::kNum) {
        std::string text;
        // The same output string is reused for both directions; each successful call replaces its
        // contents, as the two checks that follow show.
        ASSERT_TRUE(manager.Crypt(c.plain, text, CGameDataManager::kEncipher, nullptr));
        EXPECT_EQ(text, c.encoded);
        ASSERT_TRUE(manager.Crypt(c.encoded, text, CGameDataManager::kDecipher, nullptr));
        EXPECT_EQ(text, c.plain);
        EXPECT_EQ(server::encodeNum(c.plain), c.encoded);
        EXPECT_EQ(server::decodeNum(c.encoded), c.plain);
    }
}

TEST(Base64, DecodingRules)
{
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        { "Zm9v\r\nYmFy", "foobar" }, // line break after a complete group
        { "Zm9vYg", "foob" }, // missing padding still yields the partial group
        { "Zm9=Zg==", "fo" }, // padding ends the output
        { "Z", std::string("d", 1) }, // a lone character gives one byte from it
        { "*m9v", std::string("\x02\x6f\x6f", 3) }, // outside the alphabet counts as zero
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.text), c.bytes) << c.text;
    }
    // The bound counts three bytes per group of four characters, so eight characters give 6; a
    // null text gives 0.
    EXPECT_EQ(Base64Decode("abcdefgh", nullptr), 6u);
    EXPECT_EQ(Base64Decode(nullptr, nullptr), 0u);
    // Four bytes need two groups of four characters, because the last byte is padded into a full
    // group, so the bound is 8.
    EXPECT_EQ(Base64Encode(nullptr, nullptr, 4), 8u);
}

TEST(Base64, AnOutputOfTheSizeBoundIsNeverOverrun)
{
    struct Case {
        const char* text;
        std::string bytes;
        bool terminated;
    } cases[] = {
        { "YWJj", "abc", false }, // whole groups fill the bound
        { "YWJjZGVm", "abcdef", false },
        { "YWJjZA==", "abcd", true },
        { "YWJjZA", "abcd", true },
        { "YWJj\r\nZGVm", "abcdef", true },
    };
    for (const auto& c : cases) {
        // The bound comes from the text itself, so text with padding, missing padding or a line
        // break gets a bound larger than what it decodes to.
        std::size_t bound = Base64Decode(c.text, nullptr);
        // Exactly the bound, on the heap, so that the sanitizer sees one byte past it.
        auto output = std::make_unique<std::uint8_t[]>(bound);
        // Filling with 0xee lets a written terminator be told apart from a byte the decoder never
        // touched.
        std::memset(output.get(), 0xee, bound);
        std::size_t length = Base64Decode(c.text, output.get());
        EXPECT_EQ(std::string(reinterpret_cast<char*>(output.get()), length), c.bytes) << c.text;
        // When the decoded bytes fall short of the bound, the decoder also writes a zero just
        // after them. When they fill the bound exactly, no terminator is written, which is why the
        // wrappers above allocate one extra byte.
        if (c.terminated) {
            ASSERT_LT(length, bound) << c.text;
            EXPECT_EQ(output[length], 0) << c.text;
        } else {
            EXPECT_EQ(length, bound) << c.text;
        }
    }
}

TEST(Xxtea, PaddingAndLengths)
{
    // Nine bytes, so one array serves an 8-byte call, which is one whole group, and a 9-byte call
    // that pads out to two groups, 16 bytes, exactly filling out.
    const std::uint8_t text[9] = { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    std::uint8_t out[16];
    EXPECT_EQ(XXTEAEncrypt(text, out, 8, nullptr), 8u);
    EXPECT_EQ(XXTEAEncrypt(text, out, 9, nullptr), 16u);
    // Deciphering refuses a length that is not divisible by 4 and a null output, returning 0 for
    // both.
    EXPECT_EQ(XXTEADecrypt(out, out, 6, nullptr), 0) << "not a multiple of 4";
    EXPECT_EQ(XXTEADecrypt(out, nullptr, 8, nullptr), 0);
    // Four bytes beyond the whole groups stay as they are.
    std::uint8_t twelve[12] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }, plain[12];
    // Twelve bytes pass the multiple-of-4 check. 12 = 8 + 4: the first 8 bytes are deciphered as
    // one group and change, and the remaining 4 are copied unchanged.
    ASSERT_EQ(XXTEADecrypt(twelve, plain, 12, nullptr), 1);
    EXPECT_EQ(std::memcmp(plain + 8, twelve + 8, 4), 0);
    EXPECT_NE(std::memcmp(plain, twelve, 8), 0);
}

TEST(SwapAdjacentChars, Table)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = { { "abcdefgh", "badcefgh" }, { "abcdefghi", "badcfeghi" }, { "abcd", "abcd" }, { "", "" },
        { "abcde", "bacde" } };
    // The table fixes which pairs are swapped for each length: 8 characters swap the first two
    // pairs, 9 swap three, 5 swap one, and 4 or 0 characters swap none.
    for (const auto& c : cases) {
        std::string text = c.in;
        // The swap edits the buffer in place through data(), so the string keeps its length, and a
        // second call restores the input.
        SwapAdjacentChars(text.data());
        EXPECT_EQ(text, c.out);
        SwapAdjacentChars(text.data());
        EXPECT_EQ(text, c.in) << "its own inverse";
    }
}

TEST(Crypt, EdgeCases)
{
    velorin_test::TempHome home;
    CGameDataManager manager;
    std::string out = "untouched";
    // Each refused call returns false and leaves the output string as it was. The refused inputs
    // are empty text, a mode other than encipher or decipher, and Base64 that decodes to only 3
    // bytes.
    EXPECT_FALSE(manager.Crypt("", out, CGameDataManager::kEncipher, nullptr));
    EXPECT_FALSE(manager.Crypt("abc", out, 7, nullptr));
    EXPECT_FALSE(manager.Crypt("Zm9v", out, CGameDataManager::kDecipher, nullptr))
        << "3 bytes cannot be deciphered";
    EXPECT_EQ(out, "untouched");
    // The round trips cover one whole 8-byte group, a 9-byte text that needs padding, and a
    // three-byte non-ASCII text shorter than one group. Deciphering must drop the padding and
    // return the original length.
    for (const char* text : { "12345678", "123456789", "\xe9\xad\x9a" }) {
        std::string cipher, back;
        ASSERT_TRUE(manager.Crypt(text, cipher, CGameDataManager::kEncipher, nullptr));
        ASSERT_TRUE(manager.Crypt(cipher.c_str(), back, CGameDataManager::kDecipher, nullptr));
        EXPECT_EQ(back, text);
    }
    // Only the first three key bytes are set and the remaining thirteen are zero; whatever the
    // given key, it must replace the built-in one for both directions.
    const std::uint8_t key[16] = { 1, 2, 3 };
    std::string cipher, back;
    ASSERT_TRUE(manager.Crypt("{\"a\":1}", cipher, CGameDataManager::kEncipher, key));
    EXPECT_NE(cipher, known::kNum[2].encoded) << "a given key replaces the built-in one";
    ASSERT_TRUE(manager.Crypt(cipher.c_str(), back, CGameDataManager::kDecipher, key));
    EXPECT_EQ(back, "{\"a\":1}");
}

TEST(Crypt, BuiltInKeyIsASetting)
{
    velorin_test::TempHome home;
    CGameDataManager manager;
    std::string cipher;
    // The setting is read on each Crypt call that uses the built-in key. Here 32 hex digits
    // replace the key, while text that is not hex leaves the default in place, which matches the
    // known answer again.
    setenv("VELORIN_SETTING_CipherKey", "000102030405060708090a0b0c0d0e0f", 1);
    ASSERT_TRUE(manager.Crypt("{\"a\":1}", cipher, CGameDataManager::kEncipher, nullptr));
    EXPECT_NE(cipher, known::kNum[2].encoded);
    setenv("VELORIN_SETTING_CipherKey", "not hex", 1);
    ASSERT_TRUE(manager.Crypt("{\"a\":1}", cipher, CGameDataManager::kEncipher, nullptr));
    EXPECT_EQ(cipher, known::kNum[2].encoded) << "a malformed setting falls back to the default";
    // Removed at the end so later tests in the same process use the default key.
    unsetenv("VELORIN_SETTING_CipherKey");
}

} // namespace
