/*
 * Loads a whole file into memory behind a reference-counted stream and serves little-endian reads
 * from it. create checks the size on disk, reads the file through the engine's file utility,
 * copies the bytes into a vector and frees the utility's buffer, then wraps the vector through
 * createWithBytes. Every read goes through take, which advances the position only when enough
 * bytes remain and otherwise marks the stream failed; once failed, remaining reports zero, so
 * every later read of one byte or more fails too.
 */
#include "framework/sprites/NSDataStream.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine2d/platform/CCFileUtils.h"

using namespace engine2d;

NSDataStream* NSDataStream::create(const char* path)
{
    if (!path) {
        return nullptr;
    }
    // The size is looked at before anything is read, so an oversized file
    // costs no memory.
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileBytes) {
        return nullptr;
    }
    unsigned long length = 0;
    unsigned char* bytes = CCFileUtils::getFileData(path, "rb", &length);
    if (!bytes) {
        return nullptr;
    }
    std::vector<unsigned char> data;
    // The length actually read is checked again, since the file can change between the size query
    // and the read.
    if (length <= kMaxFileBytes) {
        data.assign(bytes, bytes + length);
    }
    // Freed before the length test, so the buffer is released on both paths.
    delete[] bytes;
    if (length > kMaxFileBytes) {
        return nullptr;
    }
    return createWithBytes(std::move(data));
}

NSDataStream* NSDataStream::createWithBytes(std::vector<unsigned char> bytes)
{
    auto* stream = new NSDataStream();
    stream->m_data = std::move(bytes);
    stream->autorelease();
    return stream;
}

bool NSDataStream::peek(unsigned char out[4]) const
{
    if (remaining() < 4) {
        return false;
    }
    std::memcpy(out, m_data.data() + m_position, 4);
    return true;
}

bool NSDataStream::take(void* out, std::size_t count)
{
    if (count > remaining()) {
        m_failed = true;
        return false;
    }
    // A null destination, as skip passes, moves the position without copying anything.
    if (out) {
        std::memcpy(out, m_data.data() + m_position, count);
    }
    m_position += count;
    return true;
}

bool NSDataStream::skip(std::size_t count) { return take(nullptr, count); }

bool NSDataStream::readUInt8(std::uint8_t& value) { return take(&value, 1); }

bool NSDataStream::readInt16(std::int16_t& value)
{
    unsigned char b[2];
    if (!take(b, 2)) {
        return false;
    }
    // Low byte first: the bytes FE FF give 0xFFFE, which becomes -2.
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(b[0] | (b[1] << 8)));
    return true;
}

bool NSDataStream::readInt32(std::int32_t& value)
{
    unsigned char b[4];
    if (!take(b, 4)) {
        return false;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8)
        | (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool NSDataStream::readFloat(float& value)
{
    std::int32_t bits = 0;
    if (!readInt32(bits)) {
        return false;
    }
    // The four bytes are taken as the float's bit pattern, in the same byte order as an int32.
    std::memcpy(&value, &bits, sizeof value);
    return true;
}
