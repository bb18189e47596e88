// Bytes written as text: hexadecimal digits, and the percent escapes of
// addresses and stored keys.
#pragma once

#include <string>
#include <string_view>

namespace engine2d {

// The value of one hexadecimal digit of either case; -1 for anything else.
int hexDigitValue(char c);

// The bytes of a text of digit pairs; false (and bytes unspecified) for an
// odd length or a character that is not a digit.
bool bytesFromHex(std::string_view hex, std::string& bytes);

// Undoes "%XX" escapes; a '%' that does not start one stands for itself.
std::string percentDecode(std::string_view text);

} // namespace engine2d
