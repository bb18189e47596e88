#include "engine2d/support/base64.h"

#include <cstddef>
#include <cstdint>

namespace engine2d {

namespace {

    int sextet(unsigned char c)
    {
        if (c >= 'A' && c <= 'Z') {
            return c - 'A';
        }
        if (c >= 'a' && c <= 'z') {
            return c - 'a' + 26;
        }
        if (c >= '0' && c <= '9') {
            return c - '0' + 52;
        }
        if (c == '+') {
            return 62;
        }
        if (c == '/') {
            return 63;
        }
        return -1;
    }

} // namespace

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    if (!out) {
        return 0;
    }
    *out = nullptr;
    if ((!in && inLength > 0) || size_t(inLength) / 4 * 3 + 3 > size_t(INT32_MAX)) {
        return 0;
    }

    // Every four characters give at most three bytes.
    unsigned char* bytes = new unsigned char[size_t(inLength) / 4 * 3 + 3];
    size_t written = 0;
    uint32_t accumulator = 0;
    int pending = 0;
    unsigned int i = 0;
    for (; i < inLength && in[i] != '='; ++i) {
        int value = sextet(in[i]);
        if (value < 0) {
            continue;
        }
        accumulator = accumulator << 6 | uint32_t(value);
        if (++pending == 4) {
            bytes[written++] = uint8_t(accumulator >> 16);
            bytes[written++] = uint8_t(accumulator >> 8);
            bytes[written++] = uint8_t(accumulator);
            accumulator = 0;
            pending = 0;
        }
    }

    // A last group of two or three characters carries one or two bytes,
    // whether or not the text was padded. A lone character cannot carry a
    // byte: padded, the text is invalid; at the end of unpadded text it is
    // dropped.
    const bool padded = i < inLength;
    if (pending == 1 && padded) {
        delete[] bytes;
        return 0;
    }
    if (pending == 2) {
        bytes[written++] = uint8_t(accumulator >> 4);
    } else if (pending == 3) {
        bytes[written++] = uint8_t(accumulator >> 10);
        bytes[written++] = uint8_t(accumulator >> 2);
    }
    *out = bytes;
    return int(written);
}

} // namespace engine2d
