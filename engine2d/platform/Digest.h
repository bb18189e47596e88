// Message digests over the system's crypto library: the raw digest bytes and
// their lower-case hex text. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace engine2d::Digest {

enum class Kind { MD5, SHA1, SHA256 };

// The digest's bytes (16, 20 or 32 of them).
std::string raw(Kind kind, std::string_view bytes);
// The digest as lower-case hex digits, two per byte.
std::string hex(Kind kind, std::string_view bytes);

inline std::string md5Hex(std::string_view bytes) { return hex(Kind::MD5, bytes); }
inline std::string sha1Hex(std::string_view bytes) { return hex(Kind::SHA1, bytes); }

// Lower-case hex text of any bytes.
std::string toHex(std::string_view bytes);

} // namespace engine2d::Digest
