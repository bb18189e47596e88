/*
 * Implements the server side of the game server's formats without the client code. Base64 comes
 * from OpenSSL, and XXTEA works over little-endian 32-bit words. The ".num" form pads the text
 * with zero bytes to a multiple of 8, enciphers it under the fixed key and then Base64-encodes it.
 * decodeNum reverses those steps and cuts the text at its first zero byte. The keyless hashes run
 * over the UTF-16 units that iconv produces, and pictureBytes passes through the engine's image
 * encoders and a temporary file.
 */
#include "tests/support/ServerFormats.h"

#include "engine2d/platform/ImageCodec.h"
#include "tests/support/FileBytes.h"

#include <iconv.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace velorin_test::server {

namespace {

    // The fixed 16-byte key, which wordsOf reads as four words; cipherKey hands out this same
    // string.
    const std::string kServerKey = bytesFromHex("5a1e7c93d2f04b68a1c3e5d7f9b20486");

#define MX (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)))

    // The published Corrected Block TEA: n > 1 enciphers, n < -1 deciphers.
    void btea(std::uint32_t* v, int n, const std::uint32_t k[4])
    {
        const std::uint32_t delta = 0x9e3779b9;
        std::uint32_t y, z, sum;
        unsigned p, rounds, e;
        // The round count is 6 + 52 / n, so two words get 32 rounds and thirteen get 10. A count
        // of 0 or 1 in either direction leaves v untouched.
        if (n > 1) {
            rounds = 6 + 52 / n;
            sum = 0;
            z = v[n - 1];
            do {
                sum += delta;
                e = (sum >> 2) & 3;
                for (p = 0; p < unsigned(n - 1); p++) {
                    y = v[p + 1];
                    z = v[p] += MX;
                }
                y = v[0];
                z = v[n - 1] += MX;
            } while (--rounds);
        } else if (n < -1) {
            // Deciphering starts the sum at rounds times delta, where enciphering ended, and walks
            // the words backwards, undoing each step in reverse order.
            n = -n;
            rounds = 6 + 52 / n;
            sum = rounds * delta;
            y = v[0];
            do {
                e = (sum >> 2) & 3;
                for (p = n - 1; p > 0; p--) {
                    z = v[p - 1];
                    y = v[p] -= MX;
                }
                z = v[n - 1];
                y = v[0] -= MX;
                sum -= delta;
            } while (--rounds);
        }
    }

#undef MX

    // Reads little-endian words, so bytes 01 02 03 04 become 0x04030201. Up to three bytes past
    // the last multiple of 4 are dropped.
    std::vector<std::uint32_t> wordsOf(const std::string& bytes)
    {
        std::vector<std::uint32_t> words(bytes.size() / 4);
        for (std::size_t i = 0; i < words.size(); ++i) {
            for (int b = 3; b >= 0; --b) {
                words[i] = words[i] << 8 | static_cast<unsigned char>(bytes[4 * i + b]);
            }
        }
        return words;
    }

    // The inverse of wordsOf: each word is written low byte first.
    std::string bytesOf(const std::vector<std::uint32_t>& words)
    {
        std::string bytes;
        for (std::uint32_t word : words) {
            for (int b = 0; b < 4; ++b) {
                bytes += static_cast<char>(word >> (8 * b) & 0xff);
            }
        }
        return bytes;
    }

} // namespace

// Reads two digits per byte, so a final unpaired digit is not read.
std::string bytesFromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

// Lower-case digits, high nibble first: byte 0xa7 gives "a7".
std::string hexFromBytes(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string base64Encode(const std::string& bytes)
{
    // EVP_EncodeBlock writes 4 characters per 3 bytes, rounded up, plus a closing NUL, so 5 bytes
    // need 9. The length it returns excludes the NUL.
    std::vector<unsigned char> out(4 * ((bytes.size() + 2) / 3) + 1);
    int length = EVP_EncodeBlock(
        out.data(), reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    return std::string(reinterpret_cast<char*>(out.data()), length);
}

std::optional<std::string> base64Decode(const std::string& text)
{
    // EVP_DecodeBlock only takes whole 4-character groups.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::vector<unsigned char> out(text.size() / 4 * 3 + 1);
    int length = EVP_DecodeBlock(
        out.data(), reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (length < 0) {
        return std::nullopt;
    }
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (std::size_t i = text.size(); i > 0 && text[i - 1] == '='; --i) {
        --length;
    }
    // For "QQ==", 3 bytes are decoded and the two '=' bring the length down to 1.
    return std::string(reinterpret_cast<char*>(out.data()), length);
}

// Input shorter than two whole words comes back unchanged, because btea changes nothing for counts
// below 2.
std::string xxtea(const std::string& bytes, const std::string& key, bool encipher)
{
    std::vector<std::uint32_t> v = wordsOf(bytes), k = wordsOf(key);
    int n = static_cast<int>(v.size());
    btea(v.data(), encipher ? n : -n, k.data());
    return bytesOf(v);
}

const std::string& cipherKey() { return kServerKey; }

std::string encodeNum(const std::string& json)
{
    // Padding to 8 bytes gives at least two words so that btea acts. An empty text stays empty and
    // encodes to an empty string.
    std::string padded = json;
    while (padded.size() % 8 != 0) {
        padded += '\0';
    }
    return base64Encode(xxtea(padded, kServerKey, true));
}

std::optional<std::string> decodeNum(const std::string& text)
{
    std::optional<std::string> bytes = base64Decode(text);
    // Rejects empty input and lengths that are not a multiple of 8, which is the only output
    // encodeNum can produce for non-empty text.
    if (!bytes || bytes->empty() || bytes->size() % 8 != 0) {
        return std::nullopt;
    }
    std::string plain = xxtea(*bytes, kServerKey, false);
    // The zero padding is cut at the first zero byte. When there is none, find returns npos and
    // the whole text stays.
    return plain.substr(0, plain.find('\0'));
}

namespace {

    // The keyless hash over the text's UTF-16 units, last to first.
    std::int32_t keylessSign(
        const std::string& utf8, std::int32_t empty, unsigned shift, std::uint32_t multiplier)
    {
        // Empty text returns the caller's value without hashing.
        if (utf8.empty()) {
            return empty;
        }
        iconv_t converter = iconv_open("UTF-16LE", "UTF-8");
        std::string input = utf8;
        // Four output bytes per input byte, plus four, is more than UTF-16LE needs for any UTF-8
        // input.
        std::vector<char> output(utf8.size() * 4 + 4);
        char* in = input.data();
        char* out = output.data();
        std::size_t inLeft = input.size(), outLeft = output.size();
        iconv(converter, &in, &inLeft, &out, &outLeft);
        iconv_close(converter);
        // The unit count comes from the bytes iconv actually wrote.
        std::size_t units = (output.size() - outLeft) / 2;
        std::uint32_t hash = 0;
        for (std::size_t i = units; i-- > 0;) {
            std::uint32_t unit = static_cast<unsigned char>(output[2 * i])
                | static_cast<unsigned char>(output[2 * i + 1]) << 8;
            // Each step shifts the hash, keeps its low 28 bits and adds the unit times the
            // multiplier. For frSign("A") that is 65 * 131 = 8515, whose bits 21 to 27 are clear,
            // so 8515 is returned.
            hash = ((hash << shift) & 0x0fffffff) + unit * multiplier;
            // Any of bits 21 to 27 that are set are folded into bits 0 to 6 by xor.
            if (hash & 0x0fe00000) {
                hash ^= (hash & 0x0fe00000) >> 21;
            }
        }
        return static_cast<std::int32_t>(hash);
    }

} // namespace

std::int32_t frSign(const std::string& utf8) { return keylessSign(utf8, 1, 4, 131); }

std::int32_t moreGamesSign(const std::string& utf8) { return keylessSign(utf8, 11585, 5, 1025); }

std::string pictureBytes(unsigned argb, int side, bool png)
{
    std::vector<unsigned char> rgba;
    // ARGB is written as RGBA pixels, so 0xff112233 gives 11 22 33 ff.
    for (int i = 0; i < side * side; ++i) {
        rgba.insert(rgba.end(),
            { static_cast<unsigned char>(argb >> 16), static_cast<unsigned char>(argb >> 8),
                static_cast<unsigned char>(argb), static_cast<unsigned char>(argb >> 24) });
    }
    // The process id in the name keeps test processes that run at the same time from sharing one
    // file.
    const std::string path = (std::filesystem::temp_directory_path()
        / ("server-picture-" + std::to_string(getpid()) + (png ? ".png" : ".jpg")))
                                 .string();
    const bool written = png ? engine2d::ImageCodec::encodePng(path, side, side, rgba.data())
                             : engine2d::ImageCodec::encodeJpeg(path, side, side, rgba.data());
    // If the encoder fails, nothing is read and the result is empty. The file is removed in either
    // case.
    const std::vector<unsigned char> bytes = written ? readFile(path) : std::vector<unsigned char>();
    std::remove(path.c_str());
    return std::string(bytes.begin(), bytes.end());
}

} // namespace velorin_test::server
