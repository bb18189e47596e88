/*
 * Exercises the zlib-based unpackers: ccInflateMemory on zlib and gzip streams held in memory, and
 * the gzip and CCZ file readers. Test data is packed here with zlib's deflate, and CCZ files get a
 * hand-built 16-byte big-endian header. Both helpers first set the output pointer to a non-null
 * marker, so a failed call can be seen to null it. Memory inflation reports failure as 0 and its
 * buffer is freed with delete[]. The file readers report -1 and their buffer is freed with
 * std::free.
 */
#include "engine2d/support/zip_support/ZipUtils.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace engine2d;

namespace {

std::string sampleBytes(size_t length)
{
    std::string bytes(length, '\0');
    for (size_t i = 0; i < length; ++i) {
        // The multiply, shift and square terms keep the bytes from repeating in a short cycle, so
        // the deflated stream stays long enough to cross the unpackers' internal buffer growth.
        bytes[i] = static_cast<char>((i * 7) ^ (i >> 9) ^ (i * i >> 13));
    }
    return bytes;
}

// windowBits 15 writes a zlib header, 15 + 16 a gzip header.
std::string deflated(const std::string& bytes, int windowBits)
{
    z_stream stream {};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound is the worst case for one Z_FINISH call; the 32 extra bytes give room for the
    // gzip header and trailer when windowBits asks for gzip.
    std::string out(deflateBound(&stream, bytes.size()) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Only the bytes deflate actually wrote are kept.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

int inflateMemory(const std::string& packed, std::string& unpacked)
{
    // A deliberately invalid non-null marker: if ccInflateMemory failed without resetting the
    // pointer, the delete[] below would crash rather than pass silently.
    unsigned char* out = reinterpret_cast<unsigned char*>(1);
    int length = ccInflateMemory(reinterpret_cast<const unsigned char*>(packed.data()),
        static_cast<unsigned int>(packed.size()), &out);
    unpacked = out ? std::string(reinterpret_cast<char*>(out), length) : "";
    if (!out) {
        EXPECT_EQ(length, 0);
    }
    delete[] out;
    return length;
}

// Most significant byte first; for example 5001 at width 4 gives the bytes 00 00 13 89.
std::string bigEndian(unsigned value, int width)
{
    std::string bytes;
    for (int i = width - 1; i >= 0; --i) {
        bytes += static_cast<char>(value >> (8 * i) & 0xff);
    }
    return bytes;
}

std::string ccz(const std::string& bytes, unsigned compression = 0, unsigned version = 2)
{
    // Header layout: four signature bytes, a 2-byte compression type, a 2-byte version, 4 reserved
    // bytes and a 4-byte unpacked length (offset 12), then a zlib stream. That makes 16 bytes
    // before the data.
    return "CCZ!" + bigEndian(compression, 2) + bigEndian(version, 2) + bigEndian(0, 4)
        + bigEndian(static_cast<unsigned>(bytes.size()), 4) + deflated(bytes, 15);
}

class ZipFiles : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& bytes)
    {
        std::string path = home.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The length, and the bytes in `unpacked`; -1 leaves `unpacked` empty.
    using Reader = int (*)(const char*, unsigned char**);
    int inflateFile(Reader reader, const std::string& path, std::string& unpacked)
    {
        // The same non-null marker as in inflateMemory, so a reader that fails without nulling the
        // output is caught.
        unsigned char* out = reinterpret_cast<unsigned char*>(1);
        int length = reader(path.c_str(), &out);
        unpacked = out ? std::string(reinterpret_cast<char*>(out), length) : "";
        if (!out) {
            EXPECT_EQ(length, -1);
        }
        std::free(out);
        return length;
    }

    velorin_test::TempHome home;
};

} // namespace

TEST(InflateMemory, ZlibAndGzipStreamsLargerThanTheFirstBuffer)
{
    std::string original = sampleBytes(700000);
    for (int windowBits : { 15, 15 + 16 }) {
        std::string unpacked;
        // 700000 bytes is the expected length for both the zlib header (15) and the gzip header
        // (15 + 16).
        EXPECT_EQ(inflateMemory(deflated(original, windowBits), unpacked), 700000);
        EXPECT_TRUE(unpacked == original) << windowBits;
    }
}

TEST(InflateMemory, DamagedStreamsFail)
{
    std::string packed = deflated(sampleBytes(300000), 15 + 16);
    std::string unpacked;
    // Half a stream, bytes that are not a stream, and an empty input all give length 0 and a null
    // buffer.
    EXPECT_EQ(inflateMemory(packed.substr(0, packed.size() / 2), unpacked), 0);
    EXPECT_EQ(inflateMemory("not a compressed stream at all", unpacked), 0);
    EXPECT_EQ(inflateMemory("", unpacked), 0);
}

TEST(InflateMemory, RefusesToUnpackPastTheLimit)
{
    // One byte of zeros past the limit deflates to far less than 1 MB, so the refusal must come
    // from counting unpacked bytes, not from the packed size.
    std::string bomb = deflated(std::string(kInflateLimit + 1, '\0'), 15);
    ASSERT_LT(bomb.size(), 1000000u);
    std::string unpacked;
    EXPECT_EQ(inflateMemory(bomb, unpacked), 0);
}

TEST_F(ZipFiles, GzipFileLargerThanTheFirstStep)
{
    std::string original = sampleBytes(1300000);
    std::string unpacked;
    EXPECT_EQ(inflateFile(ccInflateGZipFile, write("a.gz", deflated(original, 15 + 16)), unpacked), 1300000);
    EXPECT_TRUE(unpacked == original);
}

TEST_F(ZipFiles, TruncatedOrMissingGzipFileFails)
{
    std::string packed = deflated(sampleBytes(1300000), 15 + 16);
    std::string unpacked;
    // Cutting the last 100 bytes removes the gzip trailer and part of the data.
    std::string cut = write("cut.gz", packed.substr(0, packed.size() - 100));
    EXPECT_EQ(inflateFile(ccInflateGZipFile, cut, unpacked), -1);
    EXPECT_EQ(inflateFile(ccInflateGZipFile, home.path() + "/missing.gz", unpacked), -1);
}

TEST_F(ZipFiles, NullOutputIsReportedTwice)
{
    std::string path = write("a.gz", deflated("abc", 15 + 16));
    for (auto reader : { ccInflateGZipFile, ccInflateCCZFile }) {
        velorin_test::AssertCounter asserts;
        EXPECT_EQ(reader(path.c_str(), nullptr), -1);
        // Each reader must raise exactly two assertions for a null output pointer before returning
        // -1.
        EXPECT_EQ(asserts.count(), 2);
    }
}

TEST_F(ZipFiles, CCZFileUnpacksToTheLengthInItsHeader)
{
    std::string original = sampleBytes(100000);
    std::string unpacked;
    EXPECT_EQ(inflateFile(ccInflateCCZFile, write("a.ccz", ccz(original)), unpacked), 100000);
    EXPECT_TRUE(unpacked == original);
}

TEST_F(ZipFiles, BadCCZFilesFail)
{
    std::string good = ccz(sampleBytes(5000));
    std::string longerHeader = good;
    // Offset 12 is the length field; 5001 claims one byte more than the 5000 the stream holds.
    longerHeader.replace(12, 4, bigEndian(5001, 4));
    std::string hugeHeader = good;
    hugeHeader.replace(12, 4, bigEndian(kInflateLimit + 1, 4));
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        { "version 3", ccz(sampleBytes(5000), 0, 3) },
        { "compression type 1", ccz(sampleBytes(5000), 1, 2) },
        { "signature", "CCZ?" + good.substr(4) },
        { "header only", good.substr(0, 16) },
        { "shorter than a header", good.substr(0, 15) },
        { "truncated data", good.substr(0, good.size() - 20) },
        { "header promises more than the data holds", longerHeader },
        { "header length past the limit", hugeHeader },
    };
    for (const Case& c : cases) {
        std::string unpacked;
        EXPECT_EQ(inflateFile(ccInflateCCZFile, write("bad.ccz", c.bytes), unpacked), -1) << c.what;
    }
    std::string unpacked;
    EXPECT_EQ(inflateFile(ccInflateCCZFile, home.path() + "/missing.ccz", unpacked), -1);
}
