// A node that owns an off-screen colour buffer. Between begin and end,
// whatever is visited draws into its texture instead of the screen; its sprite
// child shows the texture, and the picture can be read back as an image or
// saved as a PNG or JPEG file (snapshots for sharing).
#pragma once

#include <GLES2/gl2.h>

#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/textures/CCTexture2D.h"

namespace engine2d {

class CCImage;
class CCSprite;

class CCRenderTexture : public CCNode {
public:
    CCRenderTexture() = default;
    ~CCRenderTexture() override;

    // An RGBA8888 render texture of width x height points; autoreleased, null
    // when it cannot be made.
    static CCRenderTexture* create(int width, int height);

    // The texture is width x height points times the content scale factor.
    // False for A8 (not drawable into), when the pixels cannot be had and when
    // the frame buffer cannot be completed.
    bool initWithWidthAndHeight(int width, int height, TexturePixelFormat format);

    // The sprite child that shows the texture, upside down so that the
    // picture stands upright. setSprite only stores the pointer.
    virtual CCSprite* getSprite() const { return m_sprite; }
    virtual void setSprite(CCSprite* sprite) { m_sprite = sprite; }

    // Drawing goes to the texture until end, which restores whatever frame
    // buffer was bound before begin. Calls must be paired.
    void begin();
    void end();

    // The texture's pixels with the first row at the top of the picture; the
    // caller owns the image. Null when there is nothing to read.
    CCImage* newCCImage();
    // PNG when the path contains ".png", JPEG otherwise. False when the
    // picture cannot be read or written.
    bool saveToFile(const char* path);

private:
    // The texture's content size in pixels; zero without a texture.
    CCSize textureSizeInPixels() const;
    // The viewport over a drawable of w x h pixels as the director lays it.
    static void setViewport(float width, float height);

    CCSprite* m_sprite = nullptr;
    GLuint m_frameBuffer = 0;
    GLint m_previousFrameBuffer = 0;
    CCTexture2D* m_texture = nullptr; // held by the sprite
    TexturePixelFormat m_pixelFormat = TexturePixelFormat::RGBA8888;
};

} // namespace engine2d
