/*
 * Runs XXTEA over a whole buffer and derives keys from settings. run loads the bytes as
 * little-endian words, applies 6 + 52 / n rounds forward or backward and stores the words back.
 * Keys come from 32 hex digits in a setting, falling back to the given default. sharedKey caches
 * the shared key behind a mutex until the environment that locates settings changes.
 */
#include "engine2d/support/Xxtea.h"

#include "engine2d/platform/AppSettings.h"
#include "engine2d/platform/Report.h"
#include "engine2d/support/HexText.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace engine2d::Xxtea {

namespace {

    // The XXTEA round constant; sum grows by it each round.
    constexpr uint32_t kDelta = 0x9E3779B9u;

    constexpr const char* kSharedKeySetting = "CipherKey";
    constexpr const char* kSharedKeyDefault = "5a1e7c93d2f04b68a1c3e5d7f9b20486";

    std::string environment(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? value : "";
    }

    uint32_t mix(uint32_t y, uint32_t z, uint32_t sum, size_t p, uint32_t e, const uint32_t* key)
    {
        // The XXTEA mixing function; e and p together pick one of the four key words.
        return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
    }

    // Little-endian: the bytes 01 02 03 04 give the word 0x04030201.
    uint32_t wordAt(const uint8_t* bytes)
    {
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16
            | uint32_t(bytes[3]) << 24;
    }

    void putWord(uint8_t* bytes, uint32_t word)
    {
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<uint8_t>(word >> (8 * i));
        }
    }

    bool keyFromHex(const std::string& hex, Key& key)
    {
        // Each key byte needs two digits, so the 16-byte key needs 32.
        if (hex.size() != 2 * key.size()) {
            return false;
        }
        for (size_t i = 0; i < key.size(); ++i) {
            int high = hexDigitValue(hex[2 * i]), low = hexDigitValue(hex[2 * i + 1]);
            if (high < 0 || low < 0) {
                return false;
            }
            key[i] = static_cast<uint8_t>(high << 4 | low);
        }
        return true;
    }

    bool run(uint8_t* bytes, size_t length, const Key& keyBytes, bool forward)
    {
        if (!bytes || length < 8 || length % 4 != 0) {
            return false;
        }
        uint32_t key[4];
        for (int i = 0; i < 4; ++i) {
            key[i] = wordAt(keyBytes.data() + 4 * i);
        }
        size_t n = length / 4;
        std::vector<uint32_t> v(n);
        for (size_t i = 0; i < n; ++i) {
            v[i] = wordAt(bytes + 4 * i);
        }

        // Fewer words get more rounds: 2 words give 32, 13 give 10, and 53 or more give 6.
        uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
        if (forward) {
            uint32_t sum = 0;
            uint32_t z = v[n - 1];
            while (rounds--) {
                sum += kDelta;
                uint32_t e = (sum >> 2) & 3;
                for (size_t p = 0; p < n; ++p) {
                    uint32_t y = v[(p + 1) % n];
                    z = v[p] += mix(y, z, sum, p, e, key);
                }
            }
        } else {
            // Deciphering starts from the sum at which enciphering ended and undoes the words from
            // last to first.
            uint32_t sum = rounds * kDelta;
            uint32_t y = v[0];
            while (rounds--) {
                uint32_t e = (sum >> 2) & 3;
                for (size_t p = n; p-- > 0;) {
                    uint32_t z = v[(p + n - 1) % n];
                    y = v[p] -= mix(y, z, sum, p, e, key);
                }
                sum -= kDelta;
            }
        }
        for (size_t i = 0; i < n; ++i) {
            putWord(bytes + 4 * i, v[i]);
        }
        return true;
    }

} // namespace

bool encipher(uint8_t* bytes, size_t length, const Key& key) { return run(bytes, length, key, true); }

bool decipher(uint8_t* bytes, size_t length, const Key& key) { return run(bytes, length, key, false); }

Key keyFromSetting(const char* name, const char* defaultHex)
{
    Key key {};
    // When the setting's text is not 32 hex digits, the key is rebuilt from defaultHex below.
    if (keyFromHex(AppSettings::text(name, defaultHex), key)) {
        return key;
    }
    report("setting %s is not 32 hex digits; using the built-in key", name);
    keyFromHex(defaultHex, key);
    return key;
}

Key sharedKey()
{
    // The statics hold the cached key between calls and the mutex guards them; the environment is
    // read before the lock is taken.
    static std::mutex guard;
    static bool read = false;
    static std::string source;
    static Key key {};
    // Where the settings come from, told apart without touching the disk.
    std::string from = environment("VELORIN_HOME") + '\n' + environment("VELORIN_SETTING_CipherKey");
    std::lock_guard<std::mutex> lock(guard);
    // The key is reread on the first call and whenever either environment value differs from the
    // one last seen.
    if (!read || from != source) {
        key = keyFromSetting(kSharedKeySetting, kSharedKeyDefault);
        source = from;
        read = true;
    }
    return key;
}

} // namespace engine2d::Xxtea
