// UTF-8 checks and conversion for texts that come from servers and users.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Utf8 {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValid(std::string_view text);

// The UTF-16 code units of the text; each malformed byte counts as U+FFFD.
std::vector<std::uint16_t> toUtf16(std::string_view text);

// Appends the code point's UTF-8 bytes; a surrogate or a value above
// U+10FFFF, which UTF-8 cannot hold, appends U+FFFD.
void append(std::string& out, char32_t code);

// The UTF-8 text of UTF-16 units; a surrogate without its other half reads
// as U+FFFD.
std::string fromUtf16(const std::vector<std::uint16_t>& units);

// Characters, not bytes: every byte that does not continue a sequence.
std::size_t characterCount(std::string_view text);

// What a secret shows on the screen: one mark per character, so its length
// can be seen but never its text.
std::string hiddenText(std::string_view text);

} // namespace Utf8
