// Redirects drawing into a frame buffer of its user's and back again. The
// grabbed buffer starts out transparent black; the clear colour and the
// frame-buffer binding in force before are restored afterwards.
#pragma once

#include <GLES2/gl2.h>

#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCTexture2D;

class CCGrabber : public CCObject {
public:
    // The frame buffer drawing goes to; the user creates and deletes it.
    GLuint getFrameBuffer() const { return m_frameBuffer; }
    void setFrameBuffer(GLuint frameBuffer) { m_frameBuffer = frameBuffer; }

    // Binds the grabber's frame buffer and clears it to transparent black.
    // The texture is not used: the frame buffer already draws into it.
    void beforeRender(CCTexture2D* texture);
    // Binds the frame buffer of before and restores the clear colour.
    void afterRender(CCTexture2D* texture);

private:
    GLuint m_frameBuffer = 0;
    GLint m_previousFrameBuffer = 0;
    GLfloat m_savedClearColor[4] = { 0, 0, 0, 0 };
};

} // namespace engine2d
