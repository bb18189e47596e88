/*
 * Checks the XXTEA routines against a shared table of known answers: each plaintext is enciphered
 * in place, compared with its ciphertext, then deciphered back. It also checks how keys are read
 * from a named setting, falling back to a hex default. Hex text is turned into bytes through the
 * test server's helper, and each key is built from those bytes.
 */
#include "engine2d/support/Xxtea.h"
#include "tests/support/KnownAnswers.h"
#include "tests/support/ServerFormats.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace Xxtea = engine2d::Xxtea;

namespace {

std::vector<uint8_t> bytes(const char* hex)
{
    std::string text = velorin_test::server::bytesFromHex(hex);
    return std::vector<uint8_t>(text.begin(), text.end());
}

Xxtea::Key key(const char* hex)
{
    // The key starts zeroed, so hex shorter than the key leaves the trailing bytes zero. Hex
    // longer than the key would be copied past its end.
    Xxtea::Key key {};
    std::vector<uint8_t> raw = bytes(hex);
    std::copy(raw.begin(), raw.end(), key.begin());
    return key;
}

} // namespace

TEST(Xxtea, MatchesTheKnownAnswers)
{
    for (const auto& known : velorin_test::known::kXxtea) {
        SCOPED_TRACE(known.plainHex);
        std::vector<uint8_t> data = bytes(known.plainHex);
        // Encipher and decipher work in place on the same buffer, so the second check must come
        // after the first.
        ASSERT_TRUE(Xxtea::encipher(data.data(), data.size(), key(known.keyHex)));
        EXPECT_EQ(data, bytes(known.cipherHex));
        ASSERT_TRUE(Xxtea::decipher(data.data(), data.size(), key(known.keyHex)));
        EXPECT_EQ(data, bytes(known.plainHex));
    }
    // A four-byte buffer is refused, and it must come back byte-for-byte unchanged, not partly
    // enciphered.
    std::vector<uint8_t> tooShort(4, 1);
    EXPECT_FALSE(Xxtea::encipher(tooShort.data(), tooShort.size(), Xxtea::Key {}));
    EXPECT_EQ(tooShort, std::vector<uint8_t>(4, 1));
}

TEST(Xxtea, KeyComesFromTheSettingOrFallsBackToTheDefault)
{
    velorin_test::TempHome home;
    const char* fallback = "000102030405060708090a0b0c0d0e0f";
    EXPECT_EQ(Xxtea::keyFromSetting("TestCipherKey", fallback), key(fallback));
    // The setting is read from an environment variable named with the VELORIN_SETTING_ prefix and
    // takes precedence over the fallback.
    setenv("VELORIN_SETTING_TestCipherKey", "ffeeddccbbaa99887766554433221100", 1);
    EXPECT_EQ(Xxtea::keyFromSetting("TestCipherKey", fallback), key("ffeeddccbbaa99887766554433221100"));
    // Text that does not parse as hex is ignored in favour of the fallback rather than half-used.
    setenv("VELORIN_SETTING_TestCipherKey", "not hex at all", 1);
    EXPECT_EQ(Xxtea::keyFromSetting("TestCipherKey", fallback), key(fallback));
    unsetenv("VELORIN_SETTING_TestCipherKey");
}
