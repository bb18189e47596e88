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

// Characters, not bytes: every byte that does not continue a sequence.
std::size_t characterCount(std::string_view text);

// What a secret shows on the screen: one mark per character, so its length
// can be seen but never its text.
std::string hiddenText(std::string_view text);

} // namespace Utf8
