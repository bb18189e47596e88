// The surface the game draws into, with its OpenGL ES 2.0 context.
//
// On the desktop it is a window; headless (tests, CI, headless runs) it is an
// offscreen surface made the same way, so one drawing path serves both. The surface is sized in points;
// its drawable has points × content scale pixels, and its default framebuffer
// carries the requested colour and depth formats. A window may be given a
// largest size: a drawable that would not fit keeps its pixel size and is
// drawn scaled into a window of the same shape that fits.
//
// One surface is shared: the last one opened that is still alive. It is what
// the engine's GL view presents through, and what feeds the GL view's touch
// entry points and the text-input dispatcher.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine2d {

class ScaledDrawable;

class CCEGLViewProtocol;

class GLSurface {
public:
    static constexpr const char* kColorFormatRGB565 = "EAGLColorFormat565";
    static constexpr const char* kColorFormatRGBA8 = "EAGLColorFormatRGBA8";

    struct Config {
        int width = 480; // points
        int height = 320;
        float contentScale = 1.0f;
        const char* pixelFormat = kColorFormatRGB565;
        GLenum depthFormat = 0; // 0: no depth buffer; GL_DEPTH_COMPONENT16 for 16 bits
        bool multiSampling = false; // not in a scaled drawable
        unsigned samples = 0;
        std::string title;
        // The largest the window may be, its frame included, in pixels; 0
        // for no limit.
        int maxWindowWidth = 0;
        int maxWindowHeight = 0;
    };

    // Opens the surface and makes its context current. On failure prints one
    // line on standard error and returns null; the shared surface is unchanged.
    static std::unique_ptr<GLSurface> open(const Config& config);

    // The last surface opened that still exists, or null.
    static GLSurface* shared();

    // "EAGLColorFormat565" gives GL_RGB565; every other name GL_RGBA8_OES.
    static GLenum convertPixelFormat(const char* name);

    // Whether surfaces open as windows on a display the player sees; false
    // where the video system cannot start or can only draw out of sight.
    // Starts the video system if it has not started, without a word.
    static bool showsWindows();

    // The part of the first display that windows may use, in pixels; false
    // when the video system cannot tell.
    static bool usableDisplayArea(int& width, int& height);
    // Shrinks width x height, keeping its shape, until it fits inside
    // maxWidth x maxHeight; a limit of 0 or less is no limit.
    static void fitInside(int& width, int& height, int maxWidth, int maxHeight);

    ~GLSurface();
    GLSurface(const GLSurface&) = delete;
    GLSurface& operator=(const GLSurface&) = delete;

    // Size in points.
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // A point or rectangle in points to the drawable's pixels.
    CCPoint convertPointFromViewToSurface(const CCPoint& point) const;
    CCRect convertRectFromViewToSurface(const CCRect& rect) const;

    // Size of the drawable in pixels (the window's may be smaller).
    int surfaceWidth() const { return m_backingWidth; }
    int surfaceHeight() const { return m_backingHeight; }

    const char* pixelFormat() const { return m_pixelFormat.c_str(); }
    GLenum depthFormat() const { return m_depthFormat; }
    bool multiSampling() const { return m_multiSampling; }
    // Samples the framebuffer really has (0 without multisampling).
    int samples() const { return m_samples; }

    float contentScaleFactor() const { return m_contentScale; }
    // Resizes the drawable to points × factor pixels; the backing size
    // follows at the next layout.
    void setContentScaleFactor(float factor);

    // Records the drawable's size in pixels as the backing size.
    void resizeFromDrawable();
    // Lays the surface out again: the backing size, then the director's
    // projection for it and a frame drawn at once at the new size.
    void layoutSubviews();

    // Presents the frame. When a capture was requested, the frame is read back
    // first (see captureNextFrame).
    void swapBuffers();

    // The framebuffer's pixels: RGBA, rows from the top down, alpha forced to
    // 255 (a framebuffer with destination alpha keeps lower values after
    // blending, which a picture of the screen must not show).
    std::vector<unsigned char> readPixels() const;

    // Reads the next presented frame back just before it is presented.
    void captureNextFrame() { m_captureRequested = true; }
    bool hasCapture() const { return !m_capture.empty(); }
    // The captured pixels (as readPixels), or empty when none was taken, and
    // the size they were taken at.
    const std::vector<unsigned char>& capture() const { return m_capture; }
    int captureWidth() const { return m_captureWidth; }
    int captureHeight() const { return m_captureHeight; }

    // A touch as the platform reports it: an identity that stays the same
    // for one finger from down to up, and the position in points.
    struct SystemTouch {
        int identity;
        float x;
        float y;
    };
    // One platform touch event each, handed to the GL view's touch entry
    // points. Only the first five touches of an event are passed on; an empty
    // event is passed on too.
    void touchesBegan(const std::vector<SystemTouch>& touches);
    void touchesMoved(const std::vector<SystemTouch>& touches);
    void touchesEnded(const std::vector<SystemTouch>& touches);
    void touchesCancelled(const std::vector<SystemTouch>& touches);

    // Text input goes to the text-input dispatcher. The surface never takes
    // the keyboard itself: it refuses to become the first responder.
    bool canBecomeFirstResponder() const { return false; }
    bool becomeFirstResponder() { return false; }
    bool resignFirstResponder() { return true; }
    bool hasText() const { return false; }
    // Typed text (UTF-8); any text being composed is dropped first.
    void insertText(const char* text, size_t length);
    void deleteBackward();
    // The text being composed; null or empty for none.
    void setMarkedText(const char* text);
    // Commits the text being composed, when there is some.
    void unmarkText();
    bool hasMarkedText() const { return m_hasMarkedText; }

    // The window is hidden and the surface stops taking part in the run loop;
    // its owner destroys it.
    void removeFromSuperview();
    bool isInWindow() const { return m_inWindow; }

    // The window's size in its own pixels (which may differ from the
    // drawable's), and the window system's number for it.
    void windowSize(int& width, int& height) const;
    unsigned windowId() const;

private:
    GLSurface() = default;
    bool create(const Config& config);
    bool openWindow(int pixelWidth, int pixelHeight);
    // Gives the window the size that shows a drawable of pixelWidth x
    // pixelHeight: that size, or a smaller one within the largest allowed.
    bool sizeWindowFor(int pixelWidth, int pixelHeight);
    // Draws into the window's framebuffer when it has the drawable's size,
    // else into a scaled drawable (or, failing that, a window of full size).
    bool attachDrawable(int pixelWidth, int pixelHeight);
    // The framebuffer the engine's frames go to.
    GLuint drawableFramebuffer() const;
    using TouchEntry = void (CCEGLViewProtocol::*)(int, const int[], const float[], const float[]);
    void forwardTouches(TouchEntry entry, const std::vector<SystemTouch>& touches);

    void* m_window = nullptr; // the window system's handle
    void* m_context = nullptr;
    std::unique_ptr<ScaledDrawable> m_scaled;
    int m_maxWindowWidth = 0;
    int m_maxWindowHeight = 0;
    std::string m_title;
    std::string m_pixelFormat;
    GLenum m_depthFormat = 0;
    bool m_multiSampling = false;
    unsigned m_requestedSamples = 0;
    int m_samples = 0;
    bool m_offscreen = false;
    bool m_inWindow = true;
    int m_width = 0;
    int m_height = 0;
    float m_contentScale = 1.0f;
    int m_backingWidth = 0;
    int m_backingHeight = 0;
    std::string m_markedText;
    bool m_hasMarkedText = false;
    bool m_captureRequested = false;
    std::vector<unsigned char> m_capture;
    int m_captureWidth = 0;
    int m_captureHeight = 0;
};

} // namespace engine2d
