// A whole-file byte reader for little-endian binary formats. Every read is
// bounded by the file's length: a read past the end fails, reads nothing and
// leaves the stream failed, so a parser can read a whole record and check
// once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine2d/cocoa/CCObject.h"

class NSDataStream : public engine2d::CCObject {
public:
    // Files larger than this are not read: no resource of the game comes near it.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // An autoreleased stream over the file at the full path, or null when the
    // file is missing, unreadable or larger than kMaxFileBytes.
    static NSDataStream* create(const char* path);
    // A stream over bytes already in memory.
    static NSDataStream* createWithBytes(std::vector<unsigned char> bytes);

    std::size_t position() const { return m_position; }
    std::size_t length() const { return m_data.size(); }
    std::size_t remaining() const { return m_failed ? 0 : m_data.size() - m_position; }
    // False once any read has run past the end.
    bool ok() const { return !m_failed; }

    // The next four bytes without reading them; false when there are fewer.
    bool peek(unsigned char out[4]) const;
    bool skip(std::size_t count);
    bool readUInt8(std::uint8_t& value);
    bool readInt16(std::int16_t& value);
    bool readInt32(std::int32_t& value);
    bool readFloat(float& value);

private:
    bool take(void* out, std::size_t count);

    std::vector<unsigned char> m_data;
    std::size_t m_position = 0;
    bool m_failed = false;
};
