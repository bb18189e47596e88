// A drawable that keeps the device's pixel size inside a smaller window.
//
// When the device's screen is larger than the desktop can show, the engine
// still draws at the device's pixel size: into a framebuffer object that
// stands in for the window's own framebuffer. Presenting draws it, scaled,
// over the whole window, and leaves every piece of GL state it touched as it
// found it, so the engine's cached state stays true.
#pragma once

#include <GLES2/gl2.h>

#include <memory>

namespace engine2d {

class ScaledDrawable {
public:
    // Makes the framebuffer object with a colour texture of the given size
    // (16-bit RGB565 or 32-bit RGBA) and a depth buffer in depthFormat (0
    // for none), and binds it. Needs a current context; null, with one line
    // on standard error, when the device cannot make it.
    static std::unique_ptr<ScaledDrawable> create(int width, int height, bool rgb565, GLenum depthFormat);
    ~ScaledDrawable();
    ScaledDrawable(const ScaledDrawable&) = delete;
    ScaledDrawable& operator=(const ScaledDrawable&) = delete;

    // The framebuffer the engine draws into instead of the window's.
    GLuint framebuffer() const { return m_framebuffer; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    // Draws the drawable over the window's framebuffer, which is
    // windowWidth x windowHeight pixels.
    void present(int windowWidth, int windowHeight);

private:
    ScaledDrawable() = default;
    bool make(int width, int height, bool rgb565, GLenum depthFormat);

    int m_width = 0;
    int m_height = 0;
    GLuint m_framebuffer = 0;
    GLuint m_texture = 0;
    GLuint m_depth = 0;
    GLuint m_program = 0;
    GLuint m_attribute = 0;
    bool m_vertexArrays = false;
};

} // namespace engine2d
