// One OpenGL ES 2D texture with its pixel format, its size in pixels, the size
// of the image content inside it and a default shader program. Made from raw
// pixels, from a decoded image, from a text rendered into an image, or from a
// PVR file. Sizes are the image's own: nothing is rounded up to a power of two.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

#include <GLES2/gl2.h>

#include <cstdint>

namespace engine2d {

class CCGLProgram;
class CCImage;

enum class TexturePixelFormat : int32_t {
    RGBA8888 = 1,
    RGB888 = 2,
    RGB565 = 3,
    A8 = 4,
    I8 = 5,
    AI88 = 6,
    RGBA4444 = 7,
    RGB5A1 = 8,
    PVRTC4 = 9,
    PVRTC2 = 10,
};

// Horizontal alignment of text.
enum CCTextAlignment {
    kCCTextAlignmentLeft = 0,
    kCCTextAlignmentCenter = 1,
    kCCTextAlignmentRight = 2,
};

struct ccTexParams {
    GLuint minFilter;
    GLuint magFilter;
    GLuint wrapS;
    GLuint wrapT;
};

class CCTexture2D : public CCObject {
public:
    CCTexture2D();
    ~CCTexture2D() override;

    // Uploads pixels of the given format (RGBA8888 to RGB5A1, tightly packed)
    // with linear filtering and clamped edges; the program becomes
    // "ShaderPositionTexture". Always true.
    bool initWithData(const void* data, TexturePixelFormat format, unsigned int pixelsWide,
        unsigned int pixelsHigh, const CCSize& contentSizeInPixels);

    // Converts the image's pixels to the default alpha pixel format. With no
    // image, or one larger than the GL maximum texture size, the texture
    // releases itself and returns false: the caller must not touch it then.
    bool initWithImage(CCImage* image);
    bool initWithImage(CCImage* image, int resolutionType);

    // The text rendered in white by the platform font of that name. Width
    // and height of 0 mean no limit. False when nothing could be rendered;
    // unlike initWithImage, the texture stays alive then.
    bool initWithString(const char* text, const CCSize& dimensions, CCTextAlignment alignment,
        const char* fontName, float fontSize);
    // The text centred in a box the size of the text.
    bool initWithString(const char* text, const char* fontName, float fontSize);

    // The texture of a PVR file (plain, ".ccz" or ".gz"); false on any failure.
    bool initWithPVRFile(const char* path);

    // A non-power-of-two texture with a repeating wrap mode is reported;
    // the parameters are set anyway.
    void setTexParameters(const ccTexParams& params);
    void setAliasTexParameters();

    // The format of textures made afterwards from images with alpha.
    static void setDefaultAlphaPixelFormat(TexturePixelFormat format);
    static TexturePixelFormat defaultAlphaPixelFormat();

    virtual TexturePixelFormat getPixelFormat() const { return m_pixelFormat; }
    virtual unsigned int getPixelsWide() const { return m_pixelsWide; }
    virtual unsigned int getPixelsHigh() const { return m_pixelsHigh; }
    virtual GLuint getName() const { return m_name; }
    virtual GLfloat getMaxS() const { return m_maxS; }
    virtual void setMaxS(GLfloat maxS) { m_maxS = maxS; }
    virtual GLfloat getMaxT() const { return m_maxT; }
    virtual void setMaxT(GLfloat maxT) { m_maxT = maxT; }
    // In points: the pixel size divided by the director's content scale factor.
    virtual CCSize getContentSize() const;
    virtual bool hasPremultipliedAlpha() const { return m_hasPremultipliedAlpha; }
    // Every texel samples with alpha 1: a format without alpha, or RGBA8888
    // pixels whose alpha bytes were all 255 when uploaded.
    bool isOpaque() const { return m_opaque; }
    virtual CCGLProgram* getShaderProgram() const { return m_shaderProgram; }
    virtual void setShaderProgram(CCGLProgram* program);
    virtual int getResolutionType() const { return m_resolutionType; }
    virtual void setResolutionType(int type) { m_resolutionType = type; }

    const CCSize& getContentSizeInPixels() const { return m_contentSize; }

private:
    bool initFromImage(CCImage* image, int resolutionType);
    void initWithImagePixels(CCImage* image, unsigned int width, unsigned int height);

    TexturePixelFormat m_pixelFormat = TexturePixelFormat(0);
    unsigned int m_pixelsWide = 0;
    unsigned int m_pixelsHigh = 0;
    GLuint m_name = 0;
    GLfloat m_maxS = 0.0f;
    GLfloat m_maxT = 0.0f;
    CCSize m_contentSize;
    bool m_hasPremultipliedAlpha = false;
    bool m_opaque = false;
    CCGLProgram* m_shaderProgram = nullptr;
    int m_resolutionType = 0;
};

} // namespace engine2d
