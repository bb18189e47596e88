/*
 * Inflates zlib and gzip data held in memory, whole gzip files read through zlib's gz functions,
 * and CCZ files read whole through CCFileUtils. The in-memory path grows one new[] buffer by
 * doubling inside inflateInto. The gzip file path grows a malloc buffer one step at a time. The
 * CCZ path allocates once, from the length its header states. Once past its check of out, each
 * entry point sets *out to null before reading input and gives it a buffer only on success, and
 * all three stop at kInflateLimit.
 */
#include "engine2d/support/zip_support/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCFileUtils.h"

namespace engine2d {

namespace {

    // Starting buffer size for ccInflateMemory; inflateInto doubles from here.
    constexpr unsigned int kDefaultHint = 256u * 1024;
    // First gzread step and first buffer size for ccInflateGZipFile; each later full step doubles.
    constexpr unsigned int kGzipFirstStep = 512u * 1024;
    // Bytes before the zlib stream in a CCZ file; a shorter file is refused.
    constexpr size_t kCCZHeaderSize = 16;

    // Reads width bytes as one big-endian number: bytes 0x01 0x02 with width 2 give 0x0102, which
    // is 258.
    uint32_t bigEndian(const unsigned char* p, unsigned width)
    {
        uint32_t value = 0;
        for (unsigned i = 0; i < width; ++i) {
            value = value << 8 | p[i];
        }
        return value;
    }

    // Inflates into a growing buffer; false on a bad, truncated or oversized
    // stream.
    bool inflateInto(const unsigned char* in, unsigned int inLength, unsigned int hint,
        std::unique_ptr<unsigned char[]>& buffer, unsigned int& length)
    {
        // A hint of 0 becomes 1 and a hint above the limit becomes the limit, so the first new[]
        // is never empty or oversized.
        unsigned int size = std::clamp(hint, 1u, kInflateLimit);
        buffer.reset(new (std::nothrow) unsigned char[size]);
        if (!buffer) {
            return false;
        }

        z_stream stream {};
        stream.next_in = const_cast<unsigned char*>(in);
        stream.avail_in = inLength;
        stream.next_out = buffer.get();
        stream.avail_out = size;
        // 15 window bits, plus 32: a zlib or a gzip header, whichever is there.
        if (inflateInit2(&stream, 15 + 32) != Z_OK) {
            return false;
        }
        bool ok = false;
        for (;;) {
            int result = inflate(&stream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                length = size - stream.avail_out;
                ok = true;
                break;
            }
            // Z_BUF_ERROR only means no progress was possible this round; any other code is a
            // corrupt stream or a zlib failure.
            if (result != Z_OK && result != Z_BUF_ERROR) {
                break;
            }
            // Input used up with room still free: the stream ends early.
            if (stream.avail_out != 0) {
                break;
            }
            // Already at the limit and still full: the stream is refused as oversized.
            if (size >= kInflateLimit) {
                break;
            }
            // Doubling, capped: with a 256 KiB hint, a 700 KiB result grows the buffer to 512 and
            // then 1024 KiB and returns 700 KiB; past half the limit the next size is the limit
            // itself.
            unsigned int larger = size > kInflateLimit / 2 ? kInflateLimit : size * 2;
            std::unique_ptr<unsigned char[]> grown(new (std::nothrow) unsigned char[larger]);
            if (!grown) {
                break;
            }
            // Only the bytes already written are carried over, and next_out resumes right after
            // them, so inflate continues where it stopped.
            std::memcpy(grown.get(), buffer.get(), size);
            buffer = std::move(grown);
            stream.next_out = buffer.get() + size;
            stream.avail_out = larger - size;
            size = larger;
        }
        inflateEnd(&stream);
        return ok;
    }

} // namespace

int ccInflateMemoryWithHint(
    const unsigned char* in, unsigned int inLength, unsigned char** out, unsigned int outLengthHint)
{
    if (!out) {
        return 0;
    }
    *out = nullptr;
    std::unique_ptr<unsigned char[]> buffer;
    unsigned int length = 0;
    if (!in || !inflateInto(in, inLength, outLengthHint, buffer, length)) {
        return 0;
    }
    *out = buffer.release();
    // The length is at most kInflateLimit, 64 MiB, so it fits an int.
    return static_cast<int>(length);
}

int ccInflateMemory(const unsigned char* in, unsigned int inLength, unsigned char** out)
{
    return ccInflateMemoryWithHint(in, inLength, out, kDefaultHint);
}

int ccInflateGZipFile(const char* path, unsigned char** out)
{
    // Checked for the reference and for what it refers to; both report.
    bool hasOut = CCAssert(out, "an output reference is required");
    hasOut = CCAssert(out, "an output reference is required") && hasOut;
    if (!hasOut) {
        return -1;
    }
    *out = nullptr;
    gzFile file = path ? gzopen(path, "rb") : nullptr;
    if (!file) {
        return -1;
    }

    // At each gzread, offset + step == total, so a read fills exactly the unused tail of the
    // buffer.
    unsigned int total = kGzipFirstStep;
    unsigned int step = kGzipFirstStep;
    unsigned int offset = 0;
    auto* buffer = static_cast<unsigned char*>(std::malloc(total));
    bool ok = buffer != nullptr;
    while (ok) {
        int read = gzread(file, buffer + offset, step);
        // 0 is the end of the file, a clean finish; a negative count is a read error.
        if (read <= 0) {
            ok = read == 0;
            break;
        }
        offset += static_cast<unsigned int>(read);
        // A short read means the file ended inside this step.
        if (static_cast<unsigned int>(read) < step) {
            break;
        }
        // Full steps: the next one doubles, up to the limit.
        if (total >= kInflateLimit) {
            ok = false;
            break;
        }
        // Steps run 512 KiB, then 1, 2, 4 MiB and so on; at a total of 63.5 MiB the next step is
        // cut to the 0.5 MiB left, and a full read of that step then fails.
        step = std::min(2 * step, kInflateLimit - total);
        auto* grown = static_cast<unsigned char*>(std::realloc(buffer, total + step));
        ok = grown != nullptr;
        if (ok) {
            buffer = grown;
            total += step;
        }
    }
    // A stream cut short reads as a short step; zlib still knows it failed.
    int error = Z_OK;
    gzerror(file, &error);
    ok = ok && error == Z_OK;
    gzclose(file);
    if (!ok) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(offset);
}

int ccInflateCCZFile(const char* path, unsigned char** out)
{
    bool hasOut = CCAssert(out, "an output reference is required");
    hasOut = CCAssert(out, "an output reference is required") && hasOut;
    if (!hasOut) {
        return -1;
    }
    *out = nullptr;
    unsigned long fileLength = 0;
    std::unique_ptr<unsigned char[]> file(CCFileUtils::getFileData(path, "rb", &fileLength));
    if (!file || fileLength < kCCZHeaderSize) {
        return -1;
    }
    const unsigned char* header = file.get();
    // Read here, all big-endian: "CCZ!" in bytes 0 to 3, compression in 4 and 5, version in 6 and
    // 7, unpacked length in 12 to 15; bytes 8 to 11 are not read.
    unsigned int compression = bigEndian(header + 4, 2);
    unsigned int version = bigEndian(header + 6, 2);
    uLongf expected = bigEndian(header + 12, 4);
    // Only compression 0 and versions up to 2 pass, and the stated length is checked against the
    // limit before anything is allocated.
    if (std::memcmp(header, "CCZ!", 4) != 0 || compression != 0 || version > 2 || expected > kInflateLimit) {
        return -1;
    }

    // At least one byte, so a stated length of 0 still gets a buffer for uncompress.
    auto* buffer = static_cast<unsigned char*>(std::malloc(std::max<uLongf>(expected, 1)));
    if (!buffer) {
        return -1;
    }
    uLongf written = expected;
    // uncompress reports in written how much it produced; a stream that unpacks to more than
    // expected fails with Z_BUF_ERROR.
    int result = uncompress(buffer, &written, header + kCCZHeaderSize, fileLength - kCCZHeaderSize);
    // The header's length is what callers rely on: less data is a damaged file.
    if (result != Z_OK || written != expected) {
        std::free(buffer);
        return -1;
    }
    *out = buffer;
    return static_cast<int>(expected);
}

} // namespace engine2d
