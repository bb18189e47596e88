/*
 * Base64 coding, XXTEA wrappers and the adjacent-character swap, all working on the caller's
 * buffers without state. Encode and the XXTEA wrappers have a sizing mode: called without buffers
 * they return the length to allocate, so a caller calls once to size and again to write. XXTEA
 * always runs on whole 32-bit words through xxteaBytes.
 */
#include "analytics/CipherRoutines.h"

#include "engine2d/support/Xxtea.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int alphabetIndex(char c)
{
    // strchr finds the terminator when asked for '\0', which would give index 64, so a zero is
    // turned away first and ends a group.
    if (c == '\0') {
        return -1;
    }
    const char* found = std::strchr(kAlphabet, c);
    return found ? static_cast<int>(found - kAlphabet) : -1;
}

// Enciphers or deciphers whole 32-bit words in place, under the built-in key
// when none is given.
void xxteaBytes(std::uint8_t* bytes, std::size_t words, bool encipher, const std::uint8_t* keyBytes)
{
    CipherKey key;
    if (keyBytes) {
        std::copy(keyBytes, keyBytes + key.size(), key.begin());
    } else {
        key = builtInCipherKey();
    }
    if (encipher) {
        engine2d::Xxtea::encipher(bytes, words * 4, key);
    } else {
        engine2d::Xxtea::decipher(bytes, words * 4, key);
    }
}

} // namespace

CipherKey builtInCipherKey() { return engine2d::Xxtea::sharedKey(); }

std::size_t Base64Encode(const std::uint8_t* input, char* output, std::size_t length)
{
    if (!input || !output || length == 0) {
        return (length + 2) / 3 * 4;
    }
    std::size_t written = 0;
    for (std::size_t i = 0; i < length; i += 3) {
        std::size_t left = length - i;
        // Three bytes are packed big-endian into 24 bits, missing ones as zero, then cut into four
        // 6-bit indexes. 4 bytes give one full group and one group of two characters plus "==".
        std::uint32_t group = std::uint32_t(input[i]) << 16;
        if (left > 1) {
            group |= std::uint32_t(input[i + 1]) << 8;
        }
        if (left > 2) {
            group |= input[i + 2];
        }
        output[written++] = kAlphabet[(group >> 18) & 63];
        output[written++] = kAlphabet[(group >> 12) & 63];
        output[written++] = left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        output[written++] = left > 2 ? kAlphabet[group & 63] : '=';
    }
    return written;
}

std::size_t Base64Decode(const char* text, std::uint8_t* output)
{
    if (!text) {
        return 0;
    }
    const std::size_t bound = (std::strlen(text) + 3) / 4 * 3;
    if (!output) {
        return bound;
    }
    std::size_t written = 0;
    const char* p = text;
    while (*p) {
        // A character is read only after one inside the alphabet, so never past the end.
        int c[4] = { alphabetIndex(p[0]), -1, -1, -1 };
        int present = 1;
        // present counts the group's leading alphabet characters. "=" is outside the alphabet, so
        // "QQ==" gives present 2, one byte, and the loop ends.
        while (present < 4 && alphabetIndex(p[present]) >= 0) {
            c[present] = alphabetIndex(p[present]);
            ++present;
        }
        std::uint8_t v[4];
        for (int i = 0; i < 4; ++i) {
            v[i] = static_cast<std::uint8_t>(c[i] < 0 ? 0 : c[i]);
        }
        output[written++] = static_cast<std::uint8_t>(v[0] << 2 | v[1] >> 4);
        if (present < 3) {
            break;
        }
        output[written++] = static_cast<std::uint8_t>(v[1] << 4 | v[2] >> 2);
        if (present < 4) {
            break;
        }
        output[written++] = static_cast<std::uint8_t>(v[2] << 6 | v[3]);
        p += 4;
        // Line breaks are skipped only between whole groups.
        while (*p == '\r' || *p == '\n') {
            ++p;
        }
    }
    // The zero goes after the decoded bytes only inside the size bound, so an
    // output sized by the bound is never overrun. Only text of whole groups
    // without line breaks decodes to the full bound and so goes without it.
    if (written < bound) {
        output[written] = 0;
    }
    return written;
}

std::size_t XXTEAEncrypt(
    const std::uint8_t* input, std::uint8_t* output, std::size_t length, const std::uint8_t* key)
{
    // The next multiple of 8: 5 bytes pad to 8, 9 to 16. Zero bytes fill the tail before
    // enciphering.
    std::size_t padded = (length + 7) / 8 * 8;
    if (!input || !output || length == 0) {
        return padded;
    }
    std::memset(output, 0, padded);
    std::memcpy(output, input, length);
    xxteaBytes(output, padded / 4, true, key);
    return padded;
}

int XXTEADecrypt(const std::uint8_t* input, std::uint8_t* output, std::size_t length, const std::uint8_t* key)
{
    if (!input || !output || length == 0 || length % 4 != 0) {
        return 0;
    }
    std::memmove(output, input, length);
    // length / 8 * 2 words covers only whole 8-byte groups, so 12 bytes have their first 8
    // deciphered. memmove lets input and output be the same buffer.
    xxteaBytes(output, length / 8 * 2, false, key);
    return 1;
}

void SwapAdjacentChars(char* text)
{
    if (!text) {
        return;
    }
    std::size_t length = std::strlen(text);
    // For a length of 9, k runs 0 to 2, swapping pairs 0-1, 2-3 and 4-5 and leaving characters 6
    // to 8; for 8, k runs 0 and 1.
    for (std::size_t k = 0; 2 * k + 4 < length; ++k) {
        std::swap(text[2 * k], text[2 * k + 1]);
    }
}
