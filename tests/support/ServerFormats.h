// The server side of the game server's formats, written apart from the client
// code: the ".num" form (Base64 of XXTEA over zero-padded text) and the
// request signature. Base64 comes from OpenSSL, UTF-16 from iconv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velorin_test::server {

std::string base64Encode(const std::string& bytes);
std::optional<std::string> base64Decode(const std::string& text);

// Enciphers or deciphers bytes whose length is a multiple of 4 as one block.
std::string xxtea(const std::string& bytes, const std::string& key, bool encipher);

// The key the game's built-in cipher key defaults to, as 16 bytes.
const std::string& cipherKey();

std::string encodeNum(const std::string& json);
std::optional<std::string> decodeNum(const std::string& text);

std::int32_t frSign(const std::string& utf8);

// The more-games server's keyless hash, with its own constants.
std::int32_t moreGamesSign(const std::string& utf8);

// A picture file of one colour (ARGB), side x side, PNG or JPEG, made with the
// engine's encoders and read back as bytes.
std::string pictureBytes(unsigned argb, int side, bool png);

std::string bytesFromHex(const std::string& hex);
std::string hexFromBytes(const std::string& bytes);

} // namespace velorin_test::server
