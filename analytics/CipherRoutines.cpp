#include "analytics/CipherRoutines.h"

#include "engine2d/platform/linux/AppSettings.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char kDefaultKeyHex[] = "5a1e7c93d2f04b68a1c3e5d7f9b20486";
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint32_t kDelta = 0x9E3779B9u;

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool parseHexKey(const std::string& hex, CipherKey& key)
{
    if (hex.size() != 2 * key.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        key[i] = static_cast<std::uint8_t>(high << 4 | low);
    }
    return true;
}

int alphabetIndex(char c)
{
    if (c == '\0')
        return -1;
    const char* found = std::strchr(kAlphabet, c);
    return found ? static_cast<int>(found - kAlphabet) : -1;
}

std::uint32_t loadWord(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24;
}

void storeWord(std::uint32_t word, std::uint8_t* bytes)
{
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(word >> (8 * i));
}

std::uint32_t mix(std::uint32_t y, std::uint32_t z, std::uint32_t sum, std::size_t p, std::uint32_t e,
                  const std::uint32_t key[4])
{
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (key[(p & 3) ^ e] ^ z));
}

// Corrected Block TEA over n words; enciphers or deciphers in place.
void xxteaBlock(std::uint32_t* v, std::size_t n, bool encipher, const std::uint32_t key[4])
{
    if (n < 2)
        return;
    std::uint32_t rounds = static_cast<std::uint32_t>(6 + 52 / n);
    if (encipher) {
        std::uint32_t sum = 0, z = v[n - 1];
        while (rounds-- > 0) {
            sum += kDelta;
            std::uint32_t e = (sum >> 2) & 3;
            for (std::size_t p = 0; p < n; ++p) {
                std::uint32_t y = v[(p + 1) % n];
                z = v[p] += mix(y, z, sum, p, e, key);
            }
        }
    } else {
        std::uint32_t sum = rounds * kDelta, y = v[0];
        while (rounds-- > 0) {
            std::uint32_t e = (sum >> 2) & 3;
            for (std::size_t p = n; p-- > 0;) {
                std::uint32_t z = v[(p + n - 1) % n];
                y = v[p] -= mix(y, z, sum, p, e, key);
            }
            sum -= kDelta;
        }
    }
}

void xxteaBytes(std::uint8_t* bytes, std::size_t words, bool encipher, const std::uint8_t* keyBytes)
{
    CipherKey builtIn;
    if (!keyBytes) {
        builtIn = builtInCipherKey();
        keyBytes = builtIn.data();
    }
    std::uint32_t key[4];
    for (int i = 0; i < 4; ++i)
        key[i] = loadWord(keyBytes + 4 * i);
    std::vector<std::uint32_t> v(words);
    for (std::size_t i = 0; i < words; ++i)
        v[i] = loadWord(bytes + 4 * i);
    xxteaBlock(v.data(), words, encipher, key);
    for (std::size_t i = 0; i < words; ++i)
        storeWord(v[i], bytes + 4 * i);
}

} // namespace

CipherKey builtInCipherKey()
{
    CipherKey key;
    std::string setting = engine2d::AppSettings::text("CipherKey", kDefaultKeyHex);
    if (parseHexKey(setting, key))
        return key;
    std::fprintf(stderr, "velorin: setting CipherKey is not 32 hex digits; using the default key\n");
    parseHexKey(kDefaultKeyHex, key);
    return key;
}

std::size_t Base64Encode(const std::uint8_t* input, char* output, std::size_t length)
{
    if (!input || !output || length == 0)
        return (length + 2) / 3 * 4;
    std::size_t written = 0;
    for (std::size_t i = 0; i < length; i += 3) {
        std::size_t left = length - i;
        std::uint32_t group = std::uint32_t(input[i]) << 16;
        if (left > 1)
            group |= std::uint32_t(input[i + 1]) << 8;
        if (left > 2)
            group |= input[i + 2];
        output[written++] = kAlphabet[(group >> 18) & 63];
        output[written++] = kAlphabet[(group >> 12) & 63];
        output[written++] = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        output[written++] = left > 2 ? kAlphabet[group & 63] : '=';
    }
    return written;
}

std::size_t Base64Decode(const char* text, std::uint8_t* output)
{
    if (!text)
        return 0;
    if (!output)
        return (std::strlen(text) + 3) / 4 * 3;
    std::size_t written = 0;
    const char* p = text;
    while (*p) {
        // A character is read only after one inside the alphabet, so never past the end.
        int c[4] = {alphabetIndex(p[0]), -1, -1, -1};
        int present = 1;
        while (present < 4 && alphabetIndex(p[present]) >= 0) {
            c[present] = alphabetIndex(p[present]);
            ++present;
        }
        std::uint8_t v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = static_cast<std::uint8_t>(c[i] < 0 ? 0 : c[i]);
        output[written++] = static_cast<std::uint8_t>(v[0] << 2 | v[1] >> 4);
        if (present < 3)
            break;
        output[written++] = static_cast<std::uint8_t>(v[1] << 4 | v[2] >> 2);
        if (present < 4)
            break;
        output[written++] = static_cast<std::uint8_t>(v[2] << 6 | v[3]);
        p += 4;
        while (*p == '\r' || *p == '\n')
            ++p;
    }
    output[written] = 0;
    return written;
}

std::size_t XXTEAEncrypt(const std::uint8_t* input, std::uint8_t* output, std::size_t length,
                         const std::uint8_t* key)
{
    std::size_t padded = (length + 7) / 8 * 8;
    if (!input || !output || length == 0)
        return padded;
    std::memset(output, 0, padded);
    std::memcpy(output, input, length);
    xxteaBytes(output, padded / 4, true, key);
    return padded;
}

int XXTEADecrypt(const std::uint8_t* input, std::uint8_t* output, std::size_t length, const std::uint8_t* key)
{
    if (!input || !output || length == 0 || length % 4 != 0)
        return 0;
    std::memmove(output, input, length);
    xxteaBytes(output, length / 8 * 2, false, key);
    return 1;
}

void SwapAdjacentChars(char* text)
{
    if (!text)
        return;
    std::size_t length = std::strlen(text);
    for (std::size_t k = 0; 2 * k + 4 < length; ++k)
        std::swap(text[2 * k], text[2 * k + 1]);
}
