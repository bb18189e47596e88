/*
 * Wraps an engine GLSurface for tests. The constructor opens an offscreen RGBA8 surface with a
 * 16-bit depth buffer, and every reader checks for a missing surface first, answering zero sizes,
 * no pixels or a zero colour. pixel reads one pixel from the default framebuffer, and savePng
 * reads the whole framebuffer and hands it to the engine's PNG encoder.
 */
#include "tests/support/HeadlessGL.h"

#include "engine2d/platform/ImageCodec.h"

#include <GLES2/gl2.h>

#include <cstdlib>

namespace velorin_test {

std::ostream& operator<<(std::ostream& out, const Rgba& colour)
{
    // Channels are widened to int so they print as numbers, not as characters.
    return out << "rgba(" << int(colour.r) << ", " << int(colour.g) << ", " << int(colour.b) << ", "
               << int(colour.a) << ")";
}

bool near(const Rgba& a, const Rgba& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance
        && std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

HeadlessGL::HeadlessGL(int width, int height, float contentScale)
{
    // Tests never open a window on the desktop they run from.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine2d::GLSurface::Config config;
    config.width = width;
    config.height = height;
    config.contentScale = contentScale;
    config.pixelFormat = engine2d::GLSurface::kColorFormatRGBA8;
    config.depthFormat = GL_DEPTH_COMPONENT16;
    m_surface = engine2d::GLSurface::open(config);
}

HeadlessGL::~HeadlessGL() = default;

int HeadlessGL::pixelWidth() const { return m_surface ? m_surface->surfaceWidth() : 0; }

int HeadlessGL::pixelHeight() const { return m_surface ? m_surface->surfaceHeight() : 0; }

std::vector<unsigned char> HeadlessGL::readPixels() const
{
    return m_surface ? m_surface->readPixels() : std::vector<unsigned char>();
}

Rgba HeadlessGL::pixel(int x, int y) const
{
    if (!m_surface || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) {
        return Rgba();
    }
    GLint bound = 0;
    // The binding in use is saved and restored after the read, so a test drawing into its own
    // framebuffer still reads the surface and keeps its binding.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    unsigned char p[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    return Rgba(p[0], p[1], p[2], 255);
}

bool HeadlessGL::savePng(const std::string& path) const
{
    std::vector<unsigned char> pixels = readPixels();
    // An empty read, as when no surface is open, writes nothing and reports failure.
    if (pixels.empty()) {
        return false;
    }
    return engine2d::ImageCodec::encodePng(path, pixelWidth(), pixelHeight(), pixels.data(), false);
}

} // namespace velorin_test
