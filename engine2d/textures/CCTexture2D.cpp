/*
 * Builds GL textures from raw pixel data, decoded images, rendered text and PVR files, and sets
 * their sampling parameters. The image and text paths end in initWithImagePixels, which picks a
 * pixel format, repacks the RGBA bytes into it and hands them to initWithData. That call creates
 * and uploads the GL texture and records the sizes, texture-coordinate extents, opacity and shader
 * program. The PVR path instead takes over a name the PVR reader made. The format used for images
 * with alpha is one file-wide setting shared by all textures.
 */
#include "engine2d/textures/CCTexture2D.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCConfiguration.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/platform/Report.h"
#include "engine2d/shaders/CCGLProgram.h"
#include "engine2d/shaders/CCShaderCache.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/support/ccUtils.h"
#include "engine2d/textures/CCTexturePVR.h"

#include <cstring>
#include <vector>

namespace engine2d {

namespace {

    // The format given to each later image with alpha; changing it leaves textures already made as
    // they are.
    TexturePixelFormat g_defaultAlphaPixelFormat = TexturePixelFormat::RGBA8888;

    struct GLFormat {
        GLenum format; // also the internal format
        GLenum type;
    };

    // Gives the GL format and component type for an uploadable format; the format is passed as the
    // internal format too. Any other value returns false.
    bool glFormatOf(TexturePixelFormat pixelFormat, GLFormat& out)
    {
        switch (pixelFormat) {
        case TexturePixelFormat::RGBA8888:
            out = { GL_RGBA, GL_UNSIGNED_BYTE };
            return true;
        case TexturePixelFormat::RGB888:
            out = { GL_RGB, GL_UNSIGNED_BYTE };
            return true;
        case TexturePixelFormat::RGB565:
            out = { GL_RGB, GL_UNSIGNED_SHORT_5_6_5 };
            return true;
        case TexturePixelFormat::A8:
            out = { GL_ALPHA, GL_UNSIGNED_BYTE };
            return true;
        case TexturePixelFormat::I8:
            out = { GL_LUMINANCE, GL_UNSIGNED_BYTE };
            return true;
        case TexturePixelFormat::AI88:
            out = { GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE };
            return true;
        case TexturePixelFormat::RGBA4444:
            out = { GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4 };
            return true;
        case TexturePixelFormat::RGB5A1:
            out = { GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1 };
            return true;
        default:
            return false;
        }
    }

    // Packs every RGBA pixel into one 16-bit value in the machine's byte order.
    template <typename Pack>
    std::vector<unsigned char> pack16(const unsigned char* rgba, size_t count, Pack pack)
    {
        // Two bytes per pixel; each value is copied in machine order because GL reads these 16-bit
        // types as native unsigned shorts.
        std::vector<unsigned char> out(count * 2);
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* p = rgba + i * 4;
            uint16_t value = pack(p[0], p[1], p[2], p[3]);
            std::memcpy(&out[i * 2], &value, 2);
        }
        return out;
    }

    // Opaque when the format has no alpha or, for RGBA8888, when every alpha byte is 255. Other
    // alpha formats count as not opaque without being read, and so does missing data.
    bool samplesOpaque(TexturePixelFormat format, const void* data, size_t count)
    {
        switch (format) {
        case TexturePixelFormat::RGB888:
        case TexturePixelFormat::RGB565:
        case TexturePixelFormat::I8:
            return true;
        case TexturePixelFormat::RGBA8888: {
            if (!data) {
                return false;
            }
            const auto* rgba = static_cast<const unsigned char*>(data);
            for (size_t i = 0; i < count; ++i) {
                if (rgba[i * 4 + 3] != 255) {
                    return false;
                }
            }
            return true;
        }
        default:
            return false;
        }
    }

    // 0 counts as a power of two, since ccNextPOT(0) is 0; 96 does not, as its next power is 128.
    bool isPowerOfTwo(unsigned int value) { return ccNextPOT(value) == value; }

} // namespace

CCTexture2D::CCTexture2D() = default;

CCTexture2D::~CCTexture2D()
{
    // Each resource is given back only if one was set; a texture whose init never ran holds
    // neither.
    if (m_shaderProgram) {
        m_shaderProgram->release();
    }
    if (m_name) {
        ccGLDeleteTexture(m_name);
    }
}

CCSize CCTexture2D::getContentSize() const
{
    // Content size is kept in pixels and returned in points: 960 by 640 pixels at scale 2 gives
    // 480 by 320.
    float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    return CCSize(m_contentSize.width / scale, m_contentSize.height / scale);
}

void CCTexture2D::setShaderProgram(CCGLProgram* program) { setRetained(m_shaderProgram, program); }

bool CCTexture2D::initWithData(const void* data, TexturePixelFormat format, unsigned int pixelsWide,
    unsigned int pixelsHigh, const CCSize& contentSizeInPixels)
{
    // Rows are read with no padding, so a 3-pixel RGB888 row of 9 bytes is not taken as 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_name);
    ccGLBindTexture2D(m_name);
    // Runs before the new sizes are recorded, so its power-of-two check sees the earlier ones; the
    // edge clamp asked for passes either way.
    setTexParameters({ GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE });

    GLFormat gl;
    // An unsupported format skips the upload, but the sizes and format below are still recorded
    // and true is returned.
    if (CCAssert(glFormatOf(format, gl), "pixel format not supported for upload")) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(gl.format), static_cast<GLsizei>(pixelsWide),
            static_cast<GLsizei>(pixelsHigh), 0, gl.format, gl.type, data);
    }

    m_contentSize = contentSizeInPixels;
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_pixelFormat = format;
    // The share of the texture the content covers: content 100 wide in a 128-wide texture gives
    // 0.78125. A zero size gives 0 instead of a division by zero.
    m_maxS = pixelsWide ? contentSizeInPixels.width / static_cast<float>(pixelsWide) : 0.0f;
    m_maxT = pixelsHigh ? contentSizeInPixels.height / static_cast<float>(pixelsHigh) : 0.0f;
    // Reset here; initWithImagePixels and initFromImage set their own values after this call
    // returns.
    m_hasPremultipliedAlpha = false;
    m_opaque = samplesOpaque(format, data, size_t(pixelsWide) * pixelsHigh);
    m_resolutionType = 0;
    // The held program is replaced through setRetained; the destructor releases whichever one is
    // held last.
    setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return true;
}

bool CCTexture2D::initWithImage(CCImage* image) { return initWithImage(image, 0); }

bool CCTexture2D::initWithImage(CCImage* image, int resolutionType)
{
    if (initFromImage(image, resolutionType)) {
        return true;
    }
    // On failure, release() is called on this texture before false is returned; initWithString
    // goes through initFromImage, which has no such step.
    release();
    return false;
}

bool CCTexture2D::initFromImage(CCImage* image, int resolutionType)
{
    if (!image || !image->getData()) {
        return false;
    }
    unsigned int width = static_cast<unsigned int>(image->getWidth());
    unsigned int height = static_cast<unsigned int>(image->getHeight());
    unsigned int maxSize
        = static_cast<unsigned int>(CCConfiguration::sharedConfiguration()->getMaxTextureSize());
    // Checked before any GL work: a 4096-wide image against a limit of 2048 is reported and
    // refused.
    if (width > maxSize || height > maxSize) {
        report("texture: image of %ux%u exceeds the GL limit of %u", width, height, maxSize);
        return false;
    }
    initWithImagePixels(image, width, height);
    m_resolutionType = resolutionType;
    return true;
}

// The image's pixels are always 4 bytes, R, G, B, A.
void CCTexture2D::initWithImagePixels(CCImage* image, unsigned int width, unsigned int height)
{
    // An image with alpha takes the shared default. Without alpha, 8 or more bits per component
    // keep RGB888 and fewer drop to RGB565.
    TexturePixelFormat format = image->hasAlpha() ? g_defaultAlphaPixelFormat
        : image->getBitsPerComponent() >= 8       ? TexturePixelFormat::RGB888
                                                  : TexturePixelFormat::RGB565;
    const unsigned char* rgba = image->getData();
    size_t count = size_t(width) * height;
    std::vector<unsigned char> converted;
    switch (format) {
    case TexturePixelFormat::RGB565:
        converted = pack16(rgba, count, [](unsigned r, unsigned g, unsigned b, unsigned) {
            // Keeps the top 5, 6 and 5 bits: r 255, g 128, b 0 give 31, 32 and 0, packed as
            // 0xFC00.
            return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        });
        break;
    case TexturePixelFormat::RGBA4444:
        converted = pack16(rgba, count, [](unsigned r, unsigned g, unsigned b, unsigned a) {
            // Keeps the top 4 bits of each: r 0xFF, g 0x80, b 0x40, a 0x10 pack to 0xF841.
            return static_cast<uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
        });
        break;
    case TexturePixelFormat::RGB5A1:
        converted = pack16(rgba, count, [](unsigned r, unsigned g, unsigned b, unsigned a) {
            // Alpha keeps only its top bit, so alpha 128 and above becomes 1 and anything below
            // becomes 0.
            return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
        });
        break;
    case TexturePixelFormat::A8:
        converted.resize(count);
        for (size_t i = 0; i < count; ++i) {
            converted[i] = rgba[i * 4 + 3];
        }
        break;
    case TexturePixelFormat::RGB888:
        converted.resize(count * 3);
        for (size_t i = 0; i < count; ++i) {
            // The fourth byte of each pixel is dropped.
            std::memcpy(&converted[i * 3], &rgba[i * 4], 3);
        }
        break;
    default:
        break;
    }
    // Formats with no case above, RGBA8888 among them, upload the image's own RGBA bytes without a
    // copy.
    const void* pixels = converted.empty() ? static_cast<const void*>(rgba) : converted.data();
    initWithData(
        pixels, format, width, height, CCSize(static_cast<float>(width), static_cast<float>(height)));
    // Set after initWithData because that call resets the flag to false.
    m_hasPremultipliedAlpha = image->isPremultipliedAlpha();
}

bool CCTexture2D::initWithString(const char* text, const CCSize& dimensions, CCTextAlignment alignment,
    const char* fontName, float fontSize)
{
    // Any alignment other than left or center becomes right.
    CCImage::ETextAlign imageAlignment = alignment == kCCTextAlignmentLeft ? CCImage::kAlignLeft
        : alignment == kCCTextAlignmentCenter                              ? CCImage::kAlignCenter
                                                                           : CCImage::kAlignRight;
    CCImage* image = new CCImage();
    bool made = image->initWithString(text, static_cast<int>(dimensions.width),
                    static_cast<int>(dimensions.height), imageAlignment, fontName, static_cast<int>(fontSize))
        && initFromImage(image, 0);
    // The image is released on both outcomes; on success its pixels have already been uploaded.
    image->release();
    return made;
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize)
{
    return initWithString(text, CCSize(0, 0), kCCTextAlignmentCenter, fontName, fontSize);
}

bool CCTexture2D::initWithPVRFile(const char* path)
{
    CCTexturePVR* pvr = new CCTexturePVR();
    if (!pvr->initWithContentsOfFile(path)) {
        return false; // the reader has released itself
    }
    pvr->setRetainName(true);
    // The GL name made by the PVR reader becomes this texture's, and the reader is released at the
    // end.
    m_name = pvr->getName();
    // The whole texture is content, so texture coordinates run to 1.
    m_maxS = 1.0f;
    m_maxT = 1.0f;
    m_pixelsWide = pvr->getWidth();
    m_pixelsHigh = pvr->getHeight();
    m_contentSize = CCSize(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
    m_hasPremultipliedAlpha = false;
    m_opaque = false;
    m_pixelFormat = pvr->getFormat();
    // Called after the PVR's sizes are recorded, so the power-of-two check sees them.
    setTexParameters({ GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE });
    pvr->release();
    return true;
}

void CCTexture2D::setTexParameters(const ccTexParams& params)
{
    // A non-power-of-two size such as 100 by 64 may only clamp; asking it to repeat fails the
    // assertion.
    bool powerOfTwo = isPowerOfTwo(m_pixelsWide) && isPowerOfTwo(m_pixelsHigh);
    CCAssert(powerOfTwo || (params.wrapS == GL_CLAMP_TO_EDGE && params.wrapT == GL_CLAMP_TO_EDGE),
        "non-power-of-two textures must clamp to the edge");
    // glTexParameteri acts on the bound texture, so this texture is bound first.
    ccGLBindTexture2D(m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
}

void CCTexture2D::setAliasTexParameters()
{
    // Nearest filtering for both shrinking and enlarging, with the same edge clamp as the default.
    setTexParameters({ GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE });
}

void CCTexture2D::setDefaultAlphaPixelFormat(TexturePixelFormat format)
{
    // Read only when the next image with alpha is turned into a texture.
    g_defaultAlphaPixelFormat = format;
}

TexturePixelFormat CCTexture2D::defaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }

} // namespace engine2d
