// Text helpers the ad library and the account client share.
#pragma once

#include <cstddef>
#include <string>

// Standard Base64 with "=" padding written to out (no terminator): 4
// characters per started group of three bytes, which out must hold. The
// number of characters written, or -1 when a pointer is missing or the
// length is 0 (nothing is written then).
int tmBase64EncodeBytes(char* out, const unsigned char* bytes, std::size_t length);
// Base64 of the text's bytes.
std::string tmBase64EncodeString(const std::string& text);
// The text without white space and line breaks at both ends.
std::string tmTrimString(const std::string& text);
// MD5 of the text's bytes as 32 lower-case hex digits.
std::string tmMD5String(const std::string& text);
