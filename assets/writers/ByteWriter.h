// Builds the bytes of a little-endian binary file, item after item with no
// padding, and writes them out whole.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

class ByteWriter {
public:
    void uint8(std::uint8_t value) { m_bytes.push_back(value); }
    void int16(std::int16_t value);
    void int32(std::int32_t value);
    // IEEE 754 single precision.
    void float32(float value);
    void raw(const void* bytes, std::size_t count);

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Writes the bytes to the path (through a temporary file renamed over it);
// false when it cannot be written.
bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace assets
