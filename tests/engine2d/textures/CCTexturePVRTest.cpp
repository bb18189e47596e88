/*
 * Builds version-2 PVR files byte by byte and checks how CCTexturePVR reads them. PVRHeaderTest
 * calls unpackPVRData directly on memory buffers to check the per-level length table, the reported
 * format and alpha, and which headers are refused. PVRTextureTest writes plain, gzip and CCZ files
 * into a temporary home and loads them through CCTexture2D::initWithPVRFile with a GL context.
 * Both fixtures hold an AssertCounter, so a test can also check how many engine asserts fired;
 * every refused header expects none except an overlong level table.
 */
#include "engine2d/textures/CCTexturePVR.h"

#include "engine2d/textures/CCTexture2D.h"
#include "tests/support/AssertCounter.h"
#include "tests/support/EngineGLTest.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <vector>

using namespace engine2d;

namespace {

// Writes value little-endian, so byte offset+i gets bits 8i to 8i+7: 52 becomes 34 00 00 00. The
// caller must have sized bytes to reach offset+4.
void putLE32(std::vector<unsigned char>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

// A version-2 PVR file: the 52-byte header, then `payload` bytes of pixel
// data (by default as many as the header claims), each byte its offset's
// low 8 bits.
std::vector<unsigned char> pvrFile(uint32_t width, uint32_t height, uint32_t pixelType, uint32_t dataLength,
    long payload = -1, uint32_t alphaMask = 0xff)
{
    // A negative payload means exactly dataLength bytes follow the header. Any other value lets
    // the file hold a different amount than the header claims, which the refused-header cases use
    // to claim more data than follows.
    std::vector<unsigned char> bytes(52 + (payload < 0 ? dataLength : static_cast<uint32_t>(payload)));
    // Header fields used here: 0 header length, 4 height, 8 width, 16 the pixel-type word with
    // 0x8000 set, 20 data length, 40 alpha mask, 44 to 47 the tag; every other header byte stays
    // zero.
    putLE32(bytes, 0, 52);
    putLE32(bytes, 4, height);
    putLE32(bytes, 8, width);
    putLE32(bytes, 16, 0x8000 | pixelType);
    putLE32(bytes, 20, dataLength);
    putLE32(bytes, 40, alphaMask);
    bytes[44] = 'P';
    bytes[45] = 'V';
    bytes[46] = 'R';
    bytes[47] = '!';
    // Payload bytes count up from 0 and wrap every 256, so the pixel contents are the same on
    // every run.
    for (size_t i = 52; i < bytes.size(); ++i) {
        bytes[i] = static_cast<unsigned char>(i - 52);
    }
    return bytes;
}

// Collects getMipmapLength for each level from 0 to getNumberOfMipmaps()-1, so an empty table
// gives an empty vector.
std::vector<unsigned int> levelsOf(const CCTexturePVR& pvr)
{
    std::vector<unsigned int> lengths;
    for (unsigned int i = 0; i < pvr.getNumberOfMipmaps(); ++i) {
        lengths.push_back(pvr.getMipmapLength(i));
    }
    return lengths;
}

// One CCTexturePVR is reused across several unpack calls in a test, so each call must replace the
// previous level table rather than add to it.
class PVRHeaderTest : public ::testing::Test {
protected:
    // Header parsing needs no GL context except for BGRA files.
    bool unpack(const std::vector<unsigned char>& bytes, size_t length)
    {
        // The length is passed separately so a case can claim fewer bytes than the buffer holds,
        // as the truncation cases do.
        return pvr.unpackPVRData(bytes.data(), static_cast<unsigned int>(length));
    }
    bool unpack(const std::vector<unsigned char>& bytes) { return unpack(bytes, bytes.size()); }

    CCTexturePVR pvr;
    velorin_test::AssertCounter asserts;
};

TEST_F(PVRHeaderTest, LevelTablesFollowTheBlockRules)
{
    // 256 x 256 RGBA8888: the 1 x 1 level counts 2 x 2 blocks.
    ASSERT_TRUE(unpack(pvrFile(256, 256, 0x12, 349536)));
    // Each level is a quarter of the one above, from 256 x 256 x 4 = 262144 down to 2 x 2 x 4 =
    // 16. The 1 x 1 level also takes 16, and the nine lengths sum to the 349536 in the header.
    EXPECT_EQ(
        levelsOf(pvr), (std::vector<unsigned int> { 262144, 65536, 16384, 4096, 1024, 256, 64, 16, 16 }));
    EXPECT_EQ(pvr.getWidth(), 256u);
    EXPECT_EQ(pvr.getFormat(), TexturePixelFormat::RGBA8888);
    EXPECT_TRUE(pvr.hasAlpha());

    // 64 x 64 PVRTC4: 4 x 4 blocks of 8 bytes, at least 2 x 2 blocks a level.
    ASSERT_TRUE(unpack(pvrFile(64, 64, 0x19, 2048 + 512 + 128 + 4 * 32)));
    // 64/4 = 16, so 16 x 16 blocks x 8 bytes = 2048, then 512 and 128. From 8 x 8 down, every
    // level is held at 2 x 2 blocks x 8 = 32, four times, for 2816 in all.
    EXPECT_EQ(levelsOf(pvr), (std::vector<unsigned int> { 2048, 512, 128, 32, 32, 32, 32 }));
    EXPECT_EQ(pvr.getFormat(), TexturePixelFormat::PVRTC4);

    // 32 x 8 PVRTC2: 8 x 4 blocks of 8 bytes.
    ASSERT_TRUE(unpack(pvrFile(32, 8, 0x18, 64 + 32)));
    // 32/8 by 8/4 is 4 x 2 blocks, or 64 bytes. 16 x 4 would be 2 x 1 blocks, but it is raised to
    // 2 x 2, or 32 bytes.
    EXPECT_EQ(levelsOf(pvr), (std::vector<unsigned int> { 64, 32 }));

    // A final level is cut to the data that remains.
    ASSERT_TRUE(unpack(pvrFile(4, 4, 0x13, 32 + 8 + 3, -1, 0)));
    // RGB565 at 2 bytes a pixel gives 32 and 8. The 1 x 1 level would take 8, but only 3 bytes are
    // left. A zero alpha mask makes hasAlpha false.
    EXPECT_EQ(levelsOf(pvr), (std::vector<unsigned int> { 32, 8, 3 }));
    EXPECT_EQ(pvr.getFormat(), TexturePixelFormat::RGB565);
    EXPECT_FALSE(pvr.hasAlpha());
    EXPECT_EQ(asserts.count(), 0);
}

TEST_F(PVRHeaderTest, MalformedAndHostileHeadersAreRefused)
{
    // SIZE_MAX marks a case that passes its whole buffer; any other length passes only that
    // prefix.
    constexpr size_t whole = SIZE_MAX;
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        size_t length;
    };
    // A valid 4 x 4 RGBA8888 file with 64 + 16 + 16 = 96 payload bytes. The first four cases
    // differ from it only in the length passed or in the last tag byte.
    auto good = pvrFile(4, 4, 0x12, 64 + 16 + 16);
    auto badTag = good;
    badTag[47] = '?';
    std::vector<Case> cases = {
        { "shorter than the header", good, 51 },
        { "empty", good, 0 },
        { "pixel data cut short", good, good.size() - 1 },
        { "no tag", badTag, whole },
        { "width not a power of two", pvrFile(100, 64, 0x12, 64), whole },
        { "zero size", pvrFile(0, 4, 0x12, 64), whole },
        { "unknown pixel type", pvrFile(4, 4, 0x14, 64), whole },
        { "no pixel data", pvrFile(4, 4, 0x12, 0), whole },
        { "data length beyond the file", pvrFile(4, 4, 0x12, 0xFFFFFFF0u, 96), whole },
    };
    for (Case& c : cases) {
        size_t length = c.length == whole ? c.bytes.size() : c.length;
        // The case's description goes into the failure message, so a failing case names itself.
        EXPECT_FALSE(unpack(c.bytes, length)) << c.what;
    }
    // Refusing any of these raises no engine assert.
    EXPECT_EQ(asserts.count(), 0);
}

TEST_F(PVRHeaderTest, MoreThanSixteenLevelsStopAtTheTable)
{
    // 1 x 1 RGBA8888 levels take 16 bytes each.
    ASSERT_TRUE(unpack(pvrFile(1, 1, 0x12, 16 * 16)));
    // Sixteen levels of 16 bytes fill the table exactly and still load.
    EXPECT_EQ(pvr.getNumberOfMipmaps(), 16u);
    EXPECT_EQ(asserts.count(), 0);

    // A 17th level does not fit. Unpacking fails, one assert naming unpackPVRData fires, and the
    // level count drops to 0 instead of staying at the earlier 16.
    EXPECT_FALSE(unpack(pvrFile(1, 1, 0x12, 17 * 16)));
    EXPECT_EQ(asserts.count(), 1);
    EXPECT_NE(asserts.lastMessage().find(" function:unpackPVRData "), std::string::npos);
    EXPECT_EQ(pvr.getNumberOfMipmaps(), 0u);
}

// Gives each test a GL context and a temporary home directory to write its files into.
class PVRTextureTest : public velorin_test::EngineGLTest {
protected:
    // Writes the bytes unchanged under name in the temporary home and returns the path. The
    // temporary stream is closed at the end of the statement, so the file is complete before it is
    // loaded.
    std::string write(const char* name, const std::vector<unsigned char>& bytes)
    {
        std::string path = home.path() + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return path;
    }

    // Writes the same bytes through zlib's gzip writer, giving a .gz stream.
    std::string writeGzip(const char* name, const std::vector<unsigned char>& bytes)
    {
        std::string path = home.path() + "/" + name;
        gzFile file = gzopen(path.c_str(), "wb");
        gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size()));
        gzclose(file);
        return path;
    }

    std::string writeCCZ(const char* name, const std::vector<unsigned char>& bytes)
    {
        // compressBound gives zlib's worst-case size. compress then stores the real size in
        // packedLength, and the resize trims the file to the 16 header bytes plus that size.
        uLongf packedLength = compressBound(bytes.size());
        std::vector<unsigned char> file(16 + packedLength);
        compress(file.data() + 16, &packedLength, bytes.data(), bytes.size());
        file.resize(16 + packedLength);
        // The 16-byte CCZ header is the tag, a big-endian 2 in bytes 4 to 7, four zero bytes, then
        // the uncompressed length big-endian in bytes 12 to 15.
        const unsigned char header[16] = { 'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0,
            static_cast<unsigned char>(bytes.size() >> 24), static_cast<unsigned char>(bytes.size() >> 16),
            static_cast<unsigned char>(bytes.size() >> 8), static_cast<unsigned char>(bytes.size()) };
        std::copy_n(header, 16, file.begin());
        return write(name, file);
    }

    // Loads through a texture, as the texture cache does.
    bool load(const std::string& path, TexturePixelFormat* format = nullptr, unsigned int* width = nullptr)
    {
        // A fresh texture is used for every load and released at the end whether or not the load
        // succeeded.
        auto* texture = new CCTexture2D();
        bool loaded = texture->initWithPVRFile(path.c_str());
        if (loaded) {
            // On success the texture must own a GL name, span the full width (maxS of 1) and not
            // report premultiplied alpha.
            EXPECT_TRUE(glIsTexture(texture->getName()));
            EXPECT_EQ(texture->getMaxS(), 1.0f);
            EXPECT_FALSE(texture->hasPremultipliedAlpha());
            if (format) {
                *format = texture->getPixelFormat();
            }
            if (width) {
                *width = texture->getPixelsWide();
            }
        }
        texture->release();
        return loaded;
    }

    velorin_test::TempHome home;
    velorin_test::AssertCounter asserts;
};

TEST_F(PVRTextureTest, PlainAndCompressedContainersLoadWithTheirMipmaps)
{
    // 8 x 8 RGBA8888 gives 256, 64 and 16, plus 16 for the 1 x 1 level, which is counted as 2 x 2.
    auto rgba = pvrFile(8, 8, 0x12, 256 + 64 + 16 + 16);
    TexturePixelFormat format {};
    unsigned int width = 0;
    EXPECT_TRUE(load(write("a.pvr", rgba), &format, &width));
    EXPECT_EQ(format, TexturePixelFormat::RGBA8888);
    EXPECT_EQ(width, 8u);
    // The CCZ and gzip containers wrap other pixel types, and each still loads.
    EXPECT_TRUE(load(writeCCZ("b.PVR.CCZ", pvrFile(4, 4, 0x10, 32 + 8 + 8))));
    EXPECT_TRUE(load(writeGzip("c.pvr.gz", pvrFile(4, 4, 0x1b, 16 + 4 + 4))));
    // A cut final level is left out; the levels before it still load.
    EXPECT_TRUE(load(write("d.pvr", pvrFile(4, 4, 0x12, 64 + 16 + 8))));
    // Loading these containers raises no engine assert.
    EXPECT_EQ(asserts.count(), 0);
}

TEST_F(PVRTextureTest, FormatsThisGLCannotTakeFailCleanly)
{
    // These PVRTC4 and PVRTC2 payloads match the 2816 and 96 bytes the header test accepts, yet
    // loading them here returns false, as does the file named bgra.
    EXPECT_FALSE(load(write("pvrtc4.pvr", pvrFile(64, 64, 0x19, 2816))));
    EXPECT_FALSE(load(write("pvrtc2.pvr", pvrFile(32, 8, 0x18, 96))));
    EXPECT_FALSE(load(write("bgra.pvr", pvrFile(4, 4, 0x1a, 96))));
}

TEST_F(PVRTextureTest, TruncatedAndMissingFilesOfEachKindFail)
{
    auto whole = pvrFile(8, 8, 0x12, 256 + 64 + 16 + 16);
    // Half of the 404-byte file keeps the whole header but only part of the pixel data.
    std::vector<unsigned char> half(whole.begin(), whole.begin() + whole.size() / 2);
    // 40 bytes stop short of both the tag at 44 and the 52-byte header.
    std::vector<unsigned char> header(whole.begin(), whole.begin() + 40);
    EXPECT_FALSE(load(write("half.pvr", half)));
    EXPECT_FALSE(load(write("header.pvr", header)));
    // A vast size with a few bytes of data: GL would read far past them.
    EXPECT_FALSE(load(write("vast.pvr", pvrFile(1u << 30, 1u << 30, 0x12, 64))));
    // Here the container is intact but the PVR inside it is short.
    EXPECT_FALSE(load(writeCCZ("half.pvr.ccz", half)));
    EXPECT_FALSE(load(writeGzip("half.pvr.gz", half)));

    auto ccz = writeCCZ("whole.pvr.ccz", whole);
    std::ifstream in(ccz, std::ios::binary);
    std::vector<unsigned char> packed { std::istreambuf_iterator<char>(in),
        std::istreambuf_iterator<char>() };
    // Dropping the last 10 bytes of a whole CCZ file breaks the zlib stream itself.
    packed.resize(packed.size() - 10);
    EXPECT_FALSE(load(write("cut.pvr.ccz", packed)));

    // A missing file fails with each of the three suffixes.
    EXPECT_FALSE(load(home.path() + "/missing.pvr"));
    EXPECT_FALSE(load(home.path() + "/missing.pvr.ccz"));
    EXPECT_FALSE(load(home.path() + "/missing.pvr.gz"));
}

} // namespace
