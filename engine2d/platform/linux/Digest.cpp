/*
 * Computes MD5, SHA-1 or SHA-256 digests with OpenSSL's one-shot EVP_Digest and writes bytes as
 * lowercase hex; hex is raw followed by toHex.
 */
#include "engine2d/platform/Digest.h"

#include <openssl/evp.h>

namespace engine2d::Digest {

namespace {

const EVP_MD* algorithm(Kind kind)
{
    switch (kind) {
    case Kind::MD5:
        return EVP_md5();
    case Kind::SHA1:
        return EVP_sha1();
    case Kind::SHA256:
        break;
    }
    // Any kind the switch does not return for gets SHA-256.
    return EVP_sha256();
}

} // namespace

std::string raw(Kind kind, std::string_view bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, algorithm(kind), nullptr) != 1) {
        // A failed digest gives an empty string, and hex then gives an empty string too.
        return {};
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string hex(Kind kind, std::string_view bytes)
{
    return toHex(raw(kind, bytes));
}

std::string toHex(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        // High nibble first: the byte 0xAB becomes "ab".
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

} // namespace engine2d::Digest
