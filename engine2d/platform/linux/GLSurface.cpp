// The surface is an SDL window; where SDL runs its "offscreen" video driver it
// is an offscreen EGL surface.
#include "engine2d/platform/GLSurface.h"

#include "engine2d/platform/linux/ScaledDrawable.h"

#include "engine2d/CCDirector.h"
#include "engine2d/platform/CCEGLView.h"
#include "engine2d/platform/Report.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/text_input_node/CCIMEDispatcher.h"

#include <GLES2/gl2ext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace engine2d {

namespace {

    GLSurface* g_sharedSurface = nullptr;

    SDL_Window* sdlWindow(void* handle) { return static_cast<SDL_Window*>(handle); }

    // SDL's video subsystem and the GL library stay loaded for the whole process:
    // surfaces come and go (every rendering test opens one), and unloading Mesa's
    // driver in between would cost a reload each time and strand the driver's own
    // allocations, which the leak checker then reports without a trace.
    bool startVideo(bool quiet = false)
    {
        static bool started = false;
        if (started) {
            return true;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (!quiet) {
                report("cannot start the video system: %s", SDL_GetError());
            }
            return false;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            if (!quiet) {
                report("cannot load OpenGL ES: %s", SDL_GetError());
            }
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return false;
        }
        started = true;
        return true;
    }

    int toPixels(int points, float scale) { return static_cast<int>(std::lround(points * scale)); }

} // namespace

std::unique_ptr<GLSurface> GLSurface::open(const Config& config)
{
    std::unique_ptr<GLSurface> surface(new GLSurface());
    if (!surface->create(config)) {
        return nullptr;
    }
    g_sharedSurface = surface.get();
    return surface;
}

GLSurface* GLSurface::shared() { return g_sharedSurface; }

GLenum GLSurface::convertPixelFormat(const char* name)
{
    if (name && std::strcmp(name, kColorFormatRGB565) == 0) {
        return GL_RGB565;
    }
    return GL_RGBA8_OES;
}

bool GLSurface::create(const Config& config)
{
    if (config.width <= 0 || config.height <= 0 || !(config.contentScale > 0.0f)) {
        report("cannot open a surface of %dx%d points at scale %g", config.width, config.height,
            config.contentScale);
        return false;
    }
    if (!startVideo()) {
        return false;
    }

    m_title = config.title;
    m_pixelFormat = config.pixelFormat ? config.pixelFormat : kColorFormatRGB565;
    m_depthFormat = config.depthFormat;
    m_multiSampling = config.multiSampling;
    m_requestedSamples = config.samples;
    m_width = config.width;
    m_height = config.height;
    m_contentScale = config.contentScale;
    m_offscreen = std::strcmp(SDL_GetCurrentVideoDriver(), "offscreen") == 0;
    m_maxWindowWidth = config.maxWindowWidth;
    m_maxWindowHeight = config.maxWindowHeight;

    int pixelWidth = toPixels(m_width, m_contentScale);
    int pixelHeight = toPixels(m_height, m_contentScale);
    if (!sizeWindowFor(pixelWidth, pixelHeight)) {
        return false;
    }
    m_context = SDL_GL_CreateContext(sdlWindow(m_window));
    if (!m_context) {
        report("cannot create an OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    // The platform's frame driver paces the frames itself; a blocking swap
    // would halve the rate on a display that has vertical sync.
    SDL_GL_SetSwapInterval(0);
    if (m_multiSampling) {
        glGetIntegerv(GL_SAMPLES, &m_samples);
    }
    if (!attachDrawable(pixelWidth, pixelHeight)) {
        return false;
    }
    resizeFromDrawable();
    return true;
}

// SDL falls back on these when no display answers: they open no window.
bool GLSurface::showsWindows()
{
    if (!startVideo(true)) {
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* windowless : { "offscreen", "dummy", "evdev" }) {
        if (!driver || std::strcmp(driver, windowless) == 0) {
            return false;
        }
    }
    return true;
}

bool GLSurface::usableDisplayArea(int& width, int& height)
{
    SDL_Rect bounds;
    if (!startVideo() || SDL_GetDisplayUsableBounds(0, &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) {
        return false;
    }
    width = bounds.w;
    height = bounds.h;
    return true;
}

void GLSurface::fitInside(int& width, int& height, int maxWidth, int maxHeight)
{
    if (maxWidth <= 0 || maxHeight <= 0 || (width <= maxWidth && height <= maxHeight)) {
        return;
    }
    double scale = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
}

bool GLSurface::sizeWindowFor(int pixelWidth, int pixelHeight)
{
    int width = pixelWidth;
    int height = pixelHeight;
    fitInside(width, height, m_maxWindowWidth, m_maxWindowHeight);
    // An offscreen surface keeps the size it was made with, so it is made
    // again at the new size; the context moves over to it.
    if (!m_window || m_offscreen) {
        if (!openWindow(width, height)) {
            return false;
        }
    } else {
        SDL_SetWindowSize(sdlWindow(m_window), width, height);
    }
    // The window manager's frame must fit as well; its size is known once
    // the window is shown.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (m_maxWindowWidth > 0 && !m_offscreen
        && SDL_GetWindowBordersSize(sdlWindow(m_window), &top, &left, &bottom, &right) == 0) {
        int framed = pixelWidth;
        int framedHeight = pixelHeight;
        fitInside(framed, framedHeight, m_maxWindowWidth - left - right, m_maxWindowHeight - top - bottom);
        if (framed < width) {
            SDL_SetWindowSize(sdlWindow(m_window), framed, framedHeight);
            SDL_SetWindowPosition(sdlWindow(m_window), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
    return true;
}

bool GLSurface::attachDrawable(int pixelWidth, int pixelHeight)
{
    m_scaled.reset();
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GL_GetDrawableSize(sdlWindow(m_window), &windowWidth, &windowHeight);
    if (windowWidth == pixelWidth && windowHeight == pixelHeight) {
        return true;
    }
    bool rgb565 = convertPixelFormat(m_pixelFormat.c_str()) == GL_RGB565;
    m_scaled = ScaledDrawable::create(pixelWidth, pixelHeight, rgb565, m_depthFormat);
    if (m_scaled) {
        return true;
    }
    // A window too large for the desktop still beats a drawable of the
    // wrong size.
    m_maxWindowWidth = 0;
    m_maxWindowHeight = 0;
    return sizeWindowFor(pixelWidth, pixelHeight);
}

GLuint GLSurface::drawableFramebuffer() const { return m_scaled ? m_scaled->framebuffer() : 0; }

// Colour and depth formats are properties of the window's framebuffer, so
// they are asked for before each window is made. With multisampling the
// request steps down until the device grants it, so a device that has fewer
// samples than asked uses as many as it has.
bool GLSurface::openWindow(int pixelWidth, int pixelHeight)
{
    bool rgb565 = convertPixelFormat(m_pixelFormat.c_str()) == GL_RGB565;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, rgb565 ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, rgb565 ? 6 : 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, rgb565 ? 5 : 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, rgb565 ? 0 : 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE,
        m_depthFormat == 0                          ? 0
            : m_depthFormat == GL_DEPTH_COMPONENT16 ? 16
                                                    : 24);

    Uint32 flags = SDL_WINDOW_OPENGL | (m_inWindow ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    int samples = m_multiSampling ? static_cast<int>(m_requestedSamples) : 0;
    SDL_Window* window = nullptr;
    for (;;) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        window = SDL_CreateWindow(
            m_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pixelWidth, pixelHeight, flags);
        if (window || samples <= 1) {
            break;
        }
        samples /= 2;
    }
    if (!window) {
        report("cannot open a %dx%d OpenGL ES window: %s", pixelWidth, pixelHeight, SDL_GetError());
        return false;
    }
    if (m_context && SDL_GL_MakeCurrent(window, m_context) != 0) {
        report("cannot draw into the resized window: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    if (m_window) {
        SDL_DestroyWindow(sdlWindow(m_window));
    }
    m_window = window;
    return true;
}

GLSurface::~GLSurface()
{
    if (g_sharedSurface == this) {
        g_sharedSurface = nullptr;
    }
    if (m_scaled) {
        // Its framebuffer belongs to this surface's context.
        SDL_GLContext current = SDL_GL_GetCurrentContext();
        SDL_Window* currentWindow = SDL_GL_GetCurrentWindow();
        if (current != m_context) {
            SDL_GL_MakeCurrent(sdlWindow(m_window), m_context);
        }
        m_scaled.reset();
        if (current != m_context) {
            SDL_GL_MakeCurrent(currentWindow, current);
        }
    }
    if (m_context) {
        if (SDL_GL_GetCurrentContext() == m_context) {
            SDL_GL_MakeCurrent(nullptr, nullptr);
        }
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) {
        SDL_DestroyWindow(sdlWindow(m_window));
    }
}

void GLSurface::setContentScaleFactor(float factor)
{
    if (!(factor > 0.0f) || factor == m_contentScale) {
        return;
    }
    int pixelWidth = toPixels(m_width, factor);
    int pixelHeight = toPixels(m_height, factor);
    if (!sizeWindowFor(pixelWidth, pixelHeight) || !attachDrawable(pixelWidth, pixelHeight)) {
        return;
    }
    m_contentScale = factor;
}

void GLSurface::resizeFromDrawable()
{
    if (m_scaled) {
        m_backingWidth = m_scaled->width();
        m_backingHeight = m_scaled->height();
    } else {
        SDL_GL_GetDrawableSize(sdlWindow(m_window), &m_backingWidth, &m_backingHeight);
    }
}

void GLSurface::layoutSubviews()
{
    resizeFromDrawable();
    CCDirector* director = CCDirector::sharedDirector();
    director->reshapeProjection();
    director->drawScene();
}

CCPoint GLSurface::convertPointFromViewToSurface(const CCPoint& point) const
{
    return CCPoint(point.x / m_width * m_backingWidth, point.y / m_height * m_backingHeight);
}

CCRect GLSurface::convertRectFromViewToSurface(const CCRect& rect) const
{
    float scaleX = static_cast<float>(m_backingWidth) / m_width;
    float scaleY = static_cast<float>(m_backingHeight) / m_height;
    return CCRect(
        rect.origin.x * scaleX, rect.origin.y * scaleY, rect.size.width * scaleX, rect.size.height * scaleY);
}

void GLSurface::swapBuffers()
{
    if (m_captureRequested) {
        m_captureRequested = false;
        m_capture = readPixels();
        m_captureWidth = m_backingWidth;
        m_captureHeight = m_backingHeight;
    }
    if (m_scaled) {
        int windowWidth = 0;
        int windowHeight = 0;
        SDL_GL_GetDrawableSize(sdlWindow(m_window), &windowWidth, &windowHeight);
        m_scaled->present(windowWidth, windowHeight);
    }
    // Swapping an offscreen surface does nothing, so nothing else would hand
    // a headless frame to the driver: it would queue every frame's commands
    // and the buffers they use for as long as the run lasts. Headless, the
    // frame is also waited for: a software driver otherwise keeps taking
    // frames while it rasterises earlier ones, and holds the binned commands
    // and vertex copies of each one it has queued (about 100 MB of a stage).
    if (m_offscreen) {
        glFinish();
    } else {
        glFlush();
    }
    SDL_GL_SwapWindow(sdlWindow(m_window));
}

std::vector<unsigned char> GLSurface::readPixels() const
{
    ccQuadQueueFlush();
    int width = m_backingWidth;
    int height = m_backingHeight;
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4);
    if (pixels.empty()) {
        return pixels;
    }

    // Whatever the engine last bound (a render texture, say), the picture
    // wanted is the one on screen.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, drawableFramebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));

    // GL reads rows from the bottom up.
    size_t stride = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* top = pixels.data() + y * stride;
        unsigned char* bottom = pixels.data() + (height - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255;
    }
    return pixels;
}

void GLSurface::forwardTouches(TouchEntry entry, const std::vector<SystemTouch>& touches)
{
    constexpr int kLimit = CCEGLViewProtocol::kMaxTouches;
    int count = std::min(static_cast<int>(touches.size()), kLimit);
    int ids[kLimit];
    float xs[kLimit];
    float ys[kLimit];
    for (int i = 0; i < count; ++i) {
        ids[i] = touches[i].identity;
        xs[i] = touches[i].x;
        ys[i] = touches[i].y;
    }
    (CCEGLView::sharedOpenGLView()->*entry)(count, ids, xs, ys);
}

void GLSurface::touchesBegan(const std::vector<SystemTouch>& touches)
{
    forwardTouches(&CCEGLViewProtocol::handleTouchesBegin, touches);
}

void GLSurface::touchesMoved(const std::vector<SystemTouch>& touches)
{
    forwardTouches(&CCEGLViewProtocol::handleTouchesMove, touches);
}

void GLSurface::touchesEnded(const std::vector<SystemTouch>& touches)
{
    forwardTouches(&CCEGLViewProtocol::handleTouchesEnd, touches);
}

void GLSurface::touchesCancelled(const std::vector<SystemTouch>& touches)
{
    forwardTouches(&CCEGLViewProtocol::handleTouchesCancel, touches);
}

void GLSurface::insertText(const char* text, size_t length)
{
    m_markedText.clear();
    m_hasMarkedText = false;
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text, length);
}

void GLSurface::deleteBackward()
{
    m_markedText.clear();
    m_hasMarkedText = false;
    CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}

void GLSurface::setMarkedText(const char* text)
{
    m_hasMarkedText = text && *text;
    m_markedText = m_hasMarkedText ? text : "";
}

void GLSurface::unmarkText()
{
    if (!m_hasMarkedText) {
        return;
    }
    std::string text = std::move(m_markedText);
    m_markedText.clear();
    m_hasMarkedText = false;
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
}

void GLSurface::removeFromSuperview()
{
    m_inWindow = false;
    SDL_HideWindow(sdlWindow(m_window));
}

void GLSurface::windowSize(int& width, int& height) const
{
    SDL_GetWindowSize(sdlWindow(m_window), &width, &height);
}

unsigned GLSurface::windowId() const { return SDL_GetWindowID(sdlWindow(m_window)); }

} // namespace engine2d
