/*
 * Creates an off-screen colour target: a texture of the requested size times the content scale,
 * attached to a frame buffer and shown through a child sprite. begin and end must be paired around
 * drawing. begin flushes queued quads, pushes the matrix stack, sets viewport and projection, and
 * binds the buffer. end flushes, rebinds the previous buffer, pops the stack and resets the
 * viewport from the window size. newCCImage reads the pixels back inside such a pair, and
 * saveToFile writes that image out.
 */
#include "engine2d/misc_nodes/CCRenderTexture.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCCommon.h"
#include "engine2d/platform/CCImage.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/sprite_nodes/CCSprite.h"
#include "engine2d/support/MatrixStack.h"

namespace engine2d {

CCRenderTexture::~CCRenderTexture()
{
    if (m_frameBuffer) {
        glDeleteFramebuffers(1, &m_frameBuffer);
    }
}

CCRenderTexture* CCRenderTexture::create(int width, int height)
{
    CCRenderTexture* texture = new CCRenderTexture();
    if (!texture->initWithWidthAndHeight(width, height, TexturePixelFormat::RGBA8888)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

bool CCRenderTexture::initWithWidthAndHeight(int width, int height, TexturePixelFormat format)
{
    // An alpha-only texture cannot be a colour buffer.
    if (!CCAssert(format != TexturePixelFormat::A8, "only RGB and RGBA render textures are supported")) {
        return false;
    }
    if (width <= 0 || height <= 0) {
        return false;
    }

    // The scale is truncated to an integer; at factor 2, a 480x320 request gives a 960x640
    // texture.
    const int scale = static_cast<int>(CCDirector::sharedDirector()->getContentScaleFactor());
    const unsigned pixelsWide = static_cast<unsigned>(width) * static_cast<unsigned>(scale);
    const unsigned pixelsHigh = static_cast<unsigned>(height) * static_cast<unsigned>(scale);

    // Recorded so that the binding in force can be restored after the completeness check.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFrameBuffer);

    // Four bytes per pixel, zero-filled by value-initialisation so the texture starts transparent
    // black. The nothrow new lets a very large size fail with false instead of throwing.
    const size_t bytes = size_t(pixelsWide) * pixelsHigh * 4;
    std::unique_ptr<unsigned char[]> zeros(new (std::nothrow) unsigned char[bytes]());
    if (!zeros) {
        return false;
    }

    m_pixelFormat = format;
    m_texture = new CCTexture2D();
    m_texture->initWithData(zeros.get(), format, pixelsWide, pixelsHigh,
        CCSize(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)));
    zeros.reset();

    glGenFramebuffers(1, &m_frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture->getName(), 0);
    // Read while the new buffer is still bound, because the status query applies to the bound
    // frame buffer.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFrameBuffer));
    // A buffer that cannot be drawn into would only ever give empty pictures.
    if (!CCAssert(complete, "could not attach the texture to the frame buffer")) {
        m_texture->release();
        m_texture = nullptr;
        return false;
    }

    m_texture->setAliasTexParameters();
    m_sprite = CCSprite::spriteWithTexture(m_texture);
    // Gives up the reference from new; on the failure below, the pointer is only cleared.
    m_texture->release();
    if (!m_sprite) {
        m_texture = nullptr;
        return false;
    }
    // Flipped because the texture's rows are stored bottom row first, while the sprite draws it
    // the other way up.
    m_sprite->setScaleY(-1);
    addChild(m_sprite);
    // Premultiplied-alpha blending: the source is taken at full weight, and the destination is
    // scaled by one minus the source alpha.
    m_sprite->setBlendFunc(ccBlendFunc { GL_ONE, GL_ONE_MINUS_SRC_ALPHA });
    return true;
}

CCSize CCRenderTexture::textureSizeInPixels() const
{
    // Zero size when init failed.
    return m_texture ? m_texture->getContentSizeInPixels() : CCSize();
}

void CCRenderTexture::setViewport(float width, float height)
{
    CCDirector* director = CCDirector::sharedDirector();
    const float scale = director->getContentScaleFactor();
    // With a 3D projection and a scale other than 1, the viewport origin moves to minus half the
    // given size; otherwise it starts at the corner. In both cases the extent is the size times
    // the scale, so 512 at scale 2 gives 1024.
    if (director->getProjection() == kCCDirectorProjection3D && scale != 1.0f) {
        glViewport(static_cast<GLint>(-width / 2), static_cast<GLint>(-height / 2),
            static_cast<GLsizei>(width * scale), static_cast<GLsizei>(height * scale));
    } else {
        glViewport(0, 0, static_cast<GLsizei>(width * scale), static_cast<GLsizei>(height * scale));
    }
}

void CCRenderTexture::begin()
{
    ccQuadQueueFlush();
    // Pushed so that end can pop back to the matrix this projection was multiplied onto.
    matrixStackPush();
    const CCSize texture = textureSizeInPixels();
    setViewport(texture.width, texture.height);

    // Keeps the window's pixel grid: the texture shows the window's lower-left
    // corner at one texel per pixel.
    const CCSize window = CCDirector::sharedDirector()->getWinSizeInPixels();
    // Example: a 512x512 texture in a 1024x768 window gives an x range of ±0.5 and a y range of
    // about ±0.667.
    Matrix4 ortho;
    mat4Orthographic(&ortho, -texture.width / window.width, texture.width / window.width,
        -texture.height / window.height, texture.height / window.height, -1, 1);
    matrixStackMultiply(&ortho);

    // Saved at each begin so that end returns to whichever buffer was bound at that point.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
}

void CCRenderTexture::end()
{
    // Flushing before unbinding sends the queued quads into the texture rather than to the
    // previous buffer.
    ccQuadQueueFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFrameBuffer));
    matrixStackPop();
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize window = director->getWinSizeInPixels();
    setViewport(window.width, window.height);
    // Setting the director's own projection again reapplies it after the changes begin made.
    director->setProjection(director->getProjection());
}

CCImage* CCRenderTexture::newCCImage()
{
    // Null when init failed and there is no texture.
    if (!m_texture) {
        return nullptr;
    }
    // The pixels are read back as RGBA bytes, which only this format holds.
    if (!CCAssert(m_pixelFormat == TexturePixelFormat::RGBA8888, "only RGBA8888 can be saved")) {
        return nullptr;
    }

    const CCSize size = textureSizeInPixels();
    const int width = static_cast<int>(size.width);
    const int height = static_cast<int>(size.height);
    // Rows are tightly packed at four bytes per pixel, which matches the pack alignment of 1 set
    // before reading.
    const size_t rowBytes = size_t(width) * 4;
    std::unique_ptr<unsigned char[]> read(new (std::nothrow) unsigned char[rowBytes * height]);
    std::unique_ptr<unsigned char[]> flipped(new (std::nothrow) unsigned char[rowBytes * height]);
    if (!read || !flipped) {
        return nullptr;
    }

    // begin binds the texture's frame buffer, so glReadPixels reads from the texture.
    begin();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.get());
    end();

    // GL reads from the bottom row up; images start at the top.
    for (int row = 0; row < height; ++row) {
        // Example: with height 3, output row 0 takes read row 2 and output row 2 takes read row 0.
        std::memcpy(flipped.get() + size_t(row) * rowBytes, read.get() + size_t(height - 1 - row) * rowBytes,
            rowBytes);
    }

    CCImage* image = new CCImage();
    if (!image->initWithRawData(flipped.get(), width, height, 8)) {
        image->release();
        return nullptr;
    }
    // Returned with the reference from new; the caller releases it, as saveToFile does.
    return image;
}

bool CCRenderTexture::saveToFile(const char* path)
{
    CCImage* image = newCCImage();
    if (!image) {
        return false;
    }
    // False when there is no image or the write fails; the image is released after the attempt in
    // either case.
    const bool saved = image->saveToFile(path);
    image->release();
    return saved;
}

} // namespace engine2d
