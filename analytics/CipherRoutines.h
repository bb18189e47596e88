// Text-scrambling routines of the analytics library: Base64 (standard
// alphabet, "=" padding), XXTEA over a whole buffer, and the pairwise swap of
// adjacent characters. They keep no state and may run on any thread.
//
// A key is 16 bytes read as four little-endian 32-bit words. A null key means
// the library's built-in key, which is the setting "CipherKey" (32 hex digits
// in stored byte order) and defaults to the value every install shares; the
// settings store's protected values use the same key.
#pragma once

#include "engine2d/support/Xxtea.h"

#include <cstddef>
#include <cstdint>

using CipherKey = engine2d::Xxtea::Key;

// The built-in key as the setting gives it (engine2d::Xxtea::sharedKey); a
// malformed setting is reported once on standard error and the default used.
CipherKey builtInCipherKey();

// With input, output and a non-zero length writes the encoding (no terminating
// zero) and returns the number of characters; otherwise returns the size needed.
std::size_t Base64Encode(const std::uint8_t* input, char* output, std::size_t length);

// With text and output decodes into the output and returns the decoded length;
// with no output returns the size bound, which the output must hold. A zero
// byte follows the decoded bytes only when they end short of the bound, so
// it is missing after text that fills the bound (whole four-character groups
// without line breaks): a caller that wants a terminated text writes the zero
// at the returned length itself, in an output of the bound + 1.
// Characters outside the alphabet count as zero; a group whose second, third
// or fourth character is missing or outside the alphabet ends the output.
std::size_t Base64Decode(const char* text, std::uint8_t* output);

// Returns the padded length, the next multiple of 8. With input, output and a
// non-zero length also zero-fills the output to that length, copies the input
// and enciphers it as one block.
std::size_t XXTEAEncrypt(
    const std::uint8_t* input, std::uint8_t* output, std::size_t length, const std::uint8_t* key);

// 0 unless length is a non-zero multiple of 4 and both buffers are given;
// otherwise copies the input and deciphers its whole 8-byte groups as one
// block (a trailing 4 bytes stay as they are) and returns 1.
int XXTEADecrypt(
    const std::uint8_t* input, std::uint8_t* output, std::size_t length, const std::uint8_t* key);

// Exchanges the characters 2k and 2k+1 while 2k + 4 is below the length, so
// the last 3 or 4 characters stay; texts of up to 4 characters are unchanged.
// Its own inverse.
void SwapAdjacentChars(char* text);
