// The constants of the ad requests' check token "at", which the ad server
// shares: they are part of the protocol and never change.
#pragma once

#include <cstddef>

// The check token's constants, shared with the ad server. An app id longer
// than kLongAppId characters and the device key both give the three
// characters from kWindowStart; shorter ones their first three. A random
// number of fewer than three digits is completed from the front of kFill.
// Characters missing from a short text count as kFill's. Each token byte is
// a character's code plus its addend, kept to eight bits.
namespace TMCheckToken {
constexpr std::size_t kLongAppId = 6;
constexpr std::size_t kWindowStart = 2;
constexpr unsigned kAppAddend = 0x1D;
constexpr unsigned kKeyAddend = 0x35;
constexpr unsigned kRandomAddend = 0x4B;
constexpr const char* kFill = "q7k";
} // namespace TMCheckToken
