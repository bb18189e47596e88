/*
 * Loads a PVR container from disk into a GL texture in two stages that share the member fields.
 * unpackPVRData checks the header and records, for each mipmap level, a pointer into the caller's
 * buffer and a byte length. createGLTexture then uploads those recorded levels in order.
 * initWithContentsOfFile picks a reader by the path, resets the fields, runs both stages while the
 * buffer is alive, then frees the buffer, so the level pointers are stale once it returns. Every
 * refusal goes through refuse, which logs the reason with the file name held in m_path for the
 * length of the load.
 */
#include "engine2d/textures/CCTexturePVR.h"

#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCConfiguration.h"
#include "engine2d/platform/CCFileUtils.h"
#include "engine2d/platform/Report.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/support/ccUtils.h"
#include "engine2d/support/zip_support/ZipUtils.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine2d {

namespace {

    // Bytes before the pixel data; the header fields read below lie at offsets 4 to 47 inside it,
    // and level 0 starts right after it.
    constexpr unsigned int kHeaderLength = 52;
    constexpr uint32_t kPVRTag = 0x21525650; // "PVR!"
    constexpr uint32_t kPixelTypeBGRA8888 = 0x1a;
    constexpr uint32_t kPixelTypePVRTC2 = 0x18;
    constexpr uint32_t kPixelTypePVRTC4 = 0x19;

    // One supported header pixel type and how to hand it to GL; bitsPerPixel feeds both the level
    // size estimate and the short-level check, and compressed picks glCompressedTexImage2D over
    // glTexImage2D.
    struct PixelTypeRow {
        uint32_t pixelType;
        GLenum internalFormat;
        GLenum format;
        GLenum type;
        unsigned int bitsPerPixel;
        bool compressed;
        TexturePixelFormat pixelFormat;
    };

    // Searched linearly by pixel type; the position of the matching row is kept as
    // m_tableFormatIndex so createGLTexture can find the row again. Two codes map to RGBA8888 and
    // differ only in the GL source format.
    const PixelTypeRow kPixelTypes[] = {
        { 0x10, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, TexturePixelFormat::RGBA4444 },
        { 0x11, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, TexturePixelFormat::RGB5A1 },
        { 0x12, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, TexturePixelFormat::RGBA8888 },
        { 0x13, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, TexturePixelFormat::RGB565 },
        { 0x1b, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, TexturePixelFormat::A8 },
        { 0x16, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, TexturePixelFormat::I8 },
        { 0x17, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false,
            TexturePixelFormat::AI88 },
        { kPixelTypePVRTC2, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 2, true, TexturePixelFormat::PVRTC2 },
        { kPixelTypePVRTC4, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, true, TexturePixelFormat::PVRTC4 },
        { kPixelTypeBGRA8888, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false,
            TexturePixelFormat::RGBA8888 },
    };

    // Builds the value from four bytes, lowest first, whatever the host byte order: bytes 01 02 03
    // 04 give 0x04030201.
    uint32_t readLE32(const unsigned char* bytes)
    {
        return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16
            | uint32_t(bytes[3]) << 24;
    }

    // Errors left by earlier work must not be taken for an upload's own. GL keeps
    // at most one per error kind, so a few reads empty the queue.
    void clearStaleGLErrors()
    {
        // Eight reads bound the loop even if GL keeps returning errors; the first empty read ends
        // it early.
        for (int kinds = 0; kinds < 8; ++kinds) {
            if (glGetError() == GL_NO_ERROR) {
                return;
            }
        }
    }

} // namespace

CCTexturePVR::CCTexturePVR() = default;

// Uses "(in memory)" when no load through initWithContentsOfFile is running, as when unpackPVRData
// is called directly.
bool CCTexturePVR::refuse(const char* reason) const
{
    report("PVR texture %s: %s", m_path ? m_path : "(in memory)", reason);
    return false;
}

CCTexturePVR::~CCTexturePVR()
{
    // A retained name belongs to its new owner and outlives this reader; a name left by an upload
    // that failed midway is deleted here.
    if (m_name && !m_retainName) {
        ccGLDeleteTexture(m_name);
    }
}

bool CCTexturePVR::initWithContentsOfFile(const char* path)
{
    // Lowercased only for the extension match; the path itself is passed on unchanged. The match
    // is a substring search and .ccz is tried first, so a path containing both .ccz and .gz goes
    // to the CCZ reader.
    std::string lower = path ? path : "";
    std::transform(
        lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });

    // The compressed readers allocate with malloc, the plain one with new[].
    unsigned char* data = nullptr;
    long length = -1;
    bool allocatedWithMalloc = true;
    if (lower.find(".ccz") != std::string::npos) {
        length = ccInflateCCZFile(path, &data);
    } else if (lower.find(".gz") != std::string::npos) {
        length = ccInflateGZipFile(path, &data);
    } else if (path) {
        unsigned long size = 0;
        allocatedWithMalloc = false;
        data = CCFileUtils::getFileData(path, "rb", &size);
        // Sizes beyond unsigned int are refused, since unpackPVRData takes an unsigned int length.
        length = data && size <= std::numeric_limits<unsigned int>::max() ? static_cast<long>(size) : -1;
    }
    auto freeData = [&] {
        if (allocatedWithMalloc) {
            std::free(data);
        } else {
            delete[] data;
        }
    };
    // A null path arrives here with length -1 and a null data pointer, which std::free accepts.
    if (length < 0 || !data) {
        report("PVR texture %s: cannot be read", path ? path : "(no path)");
        freeData();
        release();
        return false;
    }

    // Reset before parsing so a failed load keeps no values from an earlier one.
    m_numberOfMipmaps = 0;
    m_name = 0;
    m_width = 0;
    m_height = 0;
    m_hasAlpha = false;
    m_retainName = false;
    // Points at the caller's string only while both stages run, then is cleared so no later report
    // uses it.
    m_path = path;
    // Short-circuits, so no upload is tried once unpacking refuses; both stages read the buffer,
    // so it is freed only afterwards.
    bool loaded = unpackPVRData(data, static_cast<unsigned int>(length)) && createGLTexture();
    m_path = nullptr;
    freeData();
    if (!loaded) {
        release();
        return false;
    }
    return true;
}

bool CCTexturePVR::unpackPVRData(const unsigned char* data, unsigned int length)
{
    // The 52 bytes checked here also keep length - kHeaderLength below from wrapping.
    if (!data || length < kHeaderLength) {
        return refuse("file shorter than the 52-byte header");
    }
    if (readLE32(data + 44) != kPVRTag) {
        return refuse("no \"PVR!\" tag");
    }
    uint32_t height = readLE32(data + 4);
    uint32_t width = readLE32(data + 8);
    // Only the low byte of the flags word selects the pixel type.
    uint32_t pixelType = readLE32(data + 16) & 0xff;
    uint32_t dataLength = readLE32(data + 20);
    uint32_t alphaMask = readLE32(data + 40);
    if (width == 0 || height == 0 || ccNextPOT(width) != width || ccNextPOT(height) != height) {
        return refuse("size is zero or not a power of two");
    }
    // The file may hold more bytes after the header than dataLength; the extra bytes are ignored.
    if (dataLength == 0 || dataLength > length - kHeaderLength) {
        return refuse("pixel data missing or shorter than the header says");
    }

    const PixelTypeRow* row = std::find_if(std::begin(kPixelTypes), std::end(kPixelTypes),
        [&](const PixelTypeRow& candidate) { return candidate.pixelType == pixelType; });
    if (row == std::end(kPixelTypes)) {
        return refuse("unknown pixel type");
    }
    m_tableFormatIndex = static_cast<unsigned int>(row - std::begin(kPixelTypes));
    m_width = width;
    m_height = height;
    m_hasAlpha = alphaMask != 0;
    m_format = row->pixelFormat;
    m_numberOfMipmaps = 0;

    uint32_t levelWidth = width;
    uint32_t levelHeight = height;
    uint32_t offset = 0;
    // Each pass records one level and advances offset by its recorded length, which is never zero,
    // so the loop ends once dataLength is used up.
    while (offset < dataLength) {
        // Checked inside the loop but settled on the first pass, before any level is recorded.
        if (pixelType == kPixelTypeBGRA8888
            && !CCConfiguration::sharedConfiguration()->isSupportsBGRA8888()) {
            return refuse("BGRA pixels are not supported by this GL");
        }
        // PVRTC sizes are counted in blocks, at least two each way: PVRTC4 at 64x64 gives 16 by 16
        // blocks of 16 pixels at 4 bits, 8 bytes each, so 2048 bytes; at 4x4 the clamp gives 2 by
        // 2 blocks, 32 bytes. Other types count one pixel per block.
        uint64_t blockPixels = 1;
        uint64_t blocksAcross = levelWidth;
        uint64_t blocksDown = levelHeight;
        if (pixelType == kPixelTypePVRTC4) {
            blockPixels = 16;
            blocksAcross = levelWidth / 4;
            blocksDown = levelHeight / 4;
        } else if (pixelType == kPixelTypePVRTC2) {
            blockPixels = 32;
            blocksAcross = levelWidth / 8;
            blocksDown = levelHeight / 4;
        }
        blocksAcross = std::max<uint64_t>(blocksAcross, 2);
        blocksDown = std::max<uint64_t>(blocksDown, 2);
        uint64_t levelSize = blocksAcross * blocksDown * ((blockPixels * row->bitsPerPixel) / 8);

        // A seventeenth level is refused and the recorded count dropped, so nothing is left for
        // createGLTexture to upload.
        if (!CCAssert(m_numberOfMipmaps < kCCPVRMipmapMax, "more than 16 mipmap levels")) {
            m_numberOfMipmaps = 0;
            return refuse("more than 16 mipmap levels");
        }
        // The last level may be cut short by the end of the data; it is recorded as it is, and
        // createGLTexture decides whether to use it.
        uint32_t levelLength = static_cast<uint32_t>(std::min<uint64_t>(levelSize, dataLength - offset));
        m_asMipmaps[m_numberOfMipmaps++] = { data + kHeaderLength + offset, levelLength };
        offset += levelLength;
        // Halving stops at 1, so an 8x2 texture goes to 4x1, then 2x1, then 1x1.
        levelWidth = std::max<uint32_t>(levelWidth / 2, 1);
        levelHeight = std::max<uint32_t>(levelHeight / 2, 1);
    }
    return true;
}

bool CCTexturePVR::createGLTexture()
{
    // Needs a successful unpackPVRData first; m_tableFormatIndex only has meaning after it.
    if (m_numberOfMipmaps == 0) {
        return refuse("no pixel data");
    }
    const PixelTypeRow& row = kPixelTypes[m_tableFormatIndex];
    if (row.compressed && !CCConfiguration::sharedConfiguration()->isSupportsPVRTC()) {
        return refuse("PVRTC compressed textures cannot be sampled by this GL");
    }
    unsigned int maxSize
        = static_cast<unsigned int>(CCConfiguration::sharedConfiguration()->getMaxTextureSize());
    if (m_width > maxSize || m_height > maxSize) {
        return refuse("larger than the GL maximum texture size");
    }

    // A second call replaces the earlier texture instead of leaking its name.
    if (m_name) {
        ccGLDeleteTexture(m_name);
    }
    glGenTextures(1, &m_name);
    ccGLBindTexture2D(m_name);
    // Levels are packed without row padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Cleared after setup, so each glGetError below reports only the upload just made.
    clearStaleGLErrors();

    GLsizei width = static_cast<GLsizei>(m_width);
    GLsizei height = static_cast<GLsizei>(m_height);
    // Level n is uploaded at the base size halved n times, down to 1, matching the sizes
    // unpackPVRData assumed.
    for (unsigned int level = 0; level < m_numberOfMipmaps; ++level) {
        const Mipmap& mipmap = m_asMipmaps[level];
        if (row.compressed) {
            // Compressed levels are passed with their recorded length and skip the completeness
            // check that plain levels get.
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), row.internalFormat, width,
                height, 0, static_cast<GLsizei>(mipmap.length), mipmap.address);
        } else {
            // GL reads a whole level: a level cut short by the end of the
            // file is not handed over, and neither are the ones after it.
            uint64_t needed = uint64_t(width) * uint64_t(height) * (row.bitsPerPixel / 8);
            // Example: RGB565 at 8x8 needs 8 * 8 * 2 = 128 bytes, so a level recorded with fewer
            // is not uploaded.
            if (mipmap.length < needed) {
                if (level == 0) {
                    return refuse("first level cut short");
                }
                break;
            }
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(row.internalFormat),
                width, height, 0, row.format, row.type, mipmap.address);
        }
        // One rejected level fails the whole load; the generated name stays in m_name for the
        // destructor.
        if (glGetError() != GL_NO_ERROR) {
            return refuse("GL refused a level");
        }
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return true;
}

} // namespace engine2d
