// Unpacking of compressed data for the texture and particle code: zlib or
// gzip streams in memory, whole gzip files, and CCZ files (a 16-byte header
// followed by one zlib stream).
//
// Nothing here inflates past kInflateLimit bytes, so a small hostile file
// cannot claim unbounded memory. Failures are silent; callers test the
// returned length.
#pragma once

namespace engine2d {

// The largest unpacked size accepted (64 MiB: well above the largest texture).
constexpr unsigned int kInflateLimit = 64u << 20;

// Inflates a zlib or gzip stream into a new array (owned by the caller,
// freed with delete[]), starting from a buffer of the hint's size and
// doubling it. Returns the length; 0 with *out null on any failure,
// including a stream that ends early.
int ccInflateMemoryWithHint(
    const unsigned char* in, unsigned int inLength, unsigned char** out, unsigned int outLengthHint);
// The same with a hint of 256 KiB.
int ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out);

// A whole gzip file inflated into a buffer from malloc (freed with free),
// which may be larger than the result; -1 with *out null on failure.
int ccInflateGZipFile(const char* path, unsigned char** out);
// A whole CCZ file inflated into a buffer from malloc; -1 with *out null on
// failure.
int ccInflateCCZFile(const char* path, unsigned char** out);

} // namespace engine2d
