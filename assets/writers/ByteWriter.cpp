/*
 * Appends fixed-size values little-endian to a byte buffer, and writes finished buffers to disk
 * through a temporary file that is renamed into place.
 */
#include "assets/writers/ByteWriter.h"

#include <cstdio>
#include <cstring>

namespace assets {

void ByteWriter::int16(std::int16_t value)
{
    // The unsigned cast keeps the two's-complement bits, so -2 is written as FE FF.
    const auto bits = static_cast<std::uint16_t>(value);
    m_bytes.push_back(static_cast<std::uint8_t>(bits & 0xff));
    m_bytes.push_back(static_cast<std::uint8_t>(bits >> 8));
}

void ByteWriter::int32(std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
        m_bytes.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xff));
    }
}

void ByteWriter::float32(float value)
{
    std::int32_t bits = 0;
    // memcpy copies the float's bit pattern without an aliasing cast; int32 then puts the bytes in
    // order.
    std::memcpy(&bits, &value, sizeof bits);
    int32(bits);
}

void ByteWriter::raw(const void* bytes, std::size_t count)
{
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    m_bytes.insert(m_bytes.end(), begin, begin + count);
}

bool writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        return false;
    }
    // An empty buffer skips fwrite entirely, since its data pointer may be null.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose is called before ok is tested, so the file is closed even after a failed write.
    ok = std::fclose(file) == 0 && ok;
    ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temporary.c_str());
    }
    return ok;
}

} // namespace assets
