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

    virtual TexturePixelFormat getPixelFormat() const { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() const { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() const { return m_uPixelsHigh; }
    virtual GLuint getName() const { return m_uName; }
    virtual GLfloat getMaxS() const { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() const { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // In points: the pixel size divided by the director's content scale factor.
    virtual CCSize getContentSize() const;
    virtual bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    virtual CCGLProgram* getShaderProgram() const { return m_pShaderProgram; }
    virtual void setShaderProgram(CCGLProgram* program);
    virtual int getResolutionType() const { return m_nResolutionType; }
    virtual void setResolutionType(int type) { m_nResolutionType = type; }

    const CCSize& getContentSizeInPixels() const { return m_tContentSize; }

private:
    bool initFromImage(CCImage* image, int resolutionType);
    void initWithImagePixels(CCImage* image, unsigned int width, unsigned int height);

    TexturePixelFormat m_ePixelFormat = TexturePixelFormat(0);
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    GLuint m_uName = 0;
    GLfloat m_fMaxS = 0.0f;
    GLfloat m_fMaxT = 0.0f;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha = false;
    CCGLProgram* m_pShaderProgram = nullptr;
    int m_nResolutionType = 0;
};

} // namespace engine2d
