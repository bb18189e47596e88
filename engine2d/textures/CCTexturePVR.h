// Reader of textures in the legacy (version 2) PowerVR container, plain or
// wrapped in the engine's compressed container (".ccz") or gzip (".gz"): it
// checks the header, splits the pixel data into mipmap levels and uploads
// them into a new GL texture.
//
// Files are checked before they are read: a file shorter than its header or
// than the data its header claims, a size that is zero, not a power of two or
// beyond the GL maximum, an unknown pixel type, more than 16 levels or a first
// level cut short is refused; a later level cut short is left out with the
// ones after it, since GL reads whole levels. PVRTC data needs a
// GL that can sample it, and BGRA data a GL that takes BGRA uploads; other
// GLs (Mesa among them) refuse those files with an error line.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/textures/CCTexture2D.h"

#include <GLES2/gl2.h>

namespace engine2d {

constexpr unsigned int kCCPVRMipmapMax = 16;

class CCTexturePVR : public CCObject {
public:
    CCTexturePVR();
    ~CCTexturePVR() override;

    // Reads, unpacks and uploads. On failure the reader releases itself and
    // returns false: the caller must not touch it afterwards.
    bool initWithContentsOfFile(const char* path);
    // Checks the header and records the levels inside data, which must stay
    // alive until createGLTexture has run.
    bool unpackPVRData(const unsigned char* data, unsigned int length);
    // Uploads the recorded levels into a new texture.
    bool createGLTexture();

    virtual GLuint getName() const { return m_name; }
    virtual unsigned int getWidth() const { return m_width; }
    virtual unsigned int getHeight() const { return m_height; }
    virtual TexturePixelFormat getFormat() const { return m_format; }
    virtual bool hasAlpha() const { return m_hasAlpha; }
    virtual bool getRetainName() const { return m_retainName; }
    // When true, the texture is left alive for its new owner.
    virtual void setRetainName(bool retainName) { m_retainName = retainName; }

    unsigned int getNumberOfMipmaps() const { return m_numberOfMipmaps; }
    unsigned int getMipmapLength(unsigned int level) const
    {
        return level < m_numberOfMipmaps ? m_asMipmaps[level].length : 0;
    }

private:
    // Reports why a file is refused, naming it; always false.
    bool refuse(const char* reason) const;

    struct Mipmap {
        const unsigned char* address;
        unsigned int length;
    };

    GLuint m_name = 0;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    TexturePixelFormat m_format = TexturePixelFormat(0);
    bool m_hasAlpha = false;
    bool m_retainName = false;
    unsigned int m_tableFormatIndex = 0;
    unsigned int m_numberOfMipmaps = 0;
    Mipmap m_asMipmaps[kCCPVRMipmapMax] = {};
    const char* m_path = nullptr; // the file being read, for error reports
};

} // namespace engine2d
