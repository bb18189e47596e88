// XXTEA (the corrected block TEA) over a whole buffer: the bytes are taken as
// little-endian 32-bit words and enciphered as one block, under a 128-bit key
// given as 16 bytes (four little-endian words).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine2d::Xxtea {

using Key = std::array<uint8_t, 16>;

// The length must be a multiple of 4 and at least 8; other buffers are left
// as they are and false is returned.
bool encipher(uint8_t* bytes, size_t length, const Key& key);
bool decipher(uint8_t* bytes, size_t length, const Key& key);

// The key held by the setting `name` as 32 hex digits, else the one given by
// `defaultHex`. A malformed setting is reported by its name, never its value.
Key keyFromSetting(const char* name, const char* defaultHex);

// The one key that the analytics ciphers, the enciphered cache files and the
// settings store's protected values share: the setting "CipherKey", whose
// default every install has. It is read once and kept; only a change of where
// settings come from (another VELORIN_HOME, or the setting given through the
// environment) reads it again. Safe on any thread.
Key sharedKey();

} // namespace engine2d::Xxtea
