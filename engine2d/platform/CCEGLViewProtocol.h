// The platform-neutral half of the engine's GL view.
//
// It keeps the frame size, an optional design resolution with the viewport
// and scale that follow from it, and the view's name; it sets GL viewports
// and scissor boxes in points; and it turns raw touch reports (platform touch
// identities and positions) into CCTouch objects in five slots, handing sets
// of them to the touch delegate. The platform half (CCEGLView) presents frames
// and answers the questions about the surface.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {

class CCSet;
class EGLTouchDelegate;

class CCEGLViewProtocol {
public:
    // Touches tracked at a time; a further touch going down is not delivered.
    static constexpr int kMaxTouches = 5;

    CCEGLViewProtocol();
    virtual ~CCEGLViewProtocol();

    virtual void end() = 0;
    virtual bool isOpenGLReady() = 0;
    virtual void swapBuffers() = 0;
    virtual void setIMEKeyboardState(bool open) = 0;

    virtual CCRect getVisibleRect();
    virtual bool isIpad();
    virtual CCRect getViewPortRect();
    virtual CCSize getSize();
    virtual void setFrameSize(float width, float height);
    virtual CCSize getFrameSize();
    virtual void setDesignResolutionSize(float width, float height);
    virtual void setTouchDelegate(EGLTouchDelegate* delegate);
    virtual float getContentScaleFactor();
    virtual bool canSetContentScaleFactor();
    virtual void setContentScaleFactor(float factor);
    virtual void setViewPortInPoints(float x, float y, float w, float h);
    virtual void setScissorInPoints(float x, float y, float w, float h);
    virtual float getMainScreenScale();
    virtual void setViewName(const char* name);

    // One platform touch event each: count entries of identity and position
    // (points, origin top-left). Identities are the platform's, stable for
    // one finger from down to up.
    virtual void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    virtual void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);

    const char* getViewName() const { return m_viewName; }
    EGLTouchDelegate* getTouchDelegate() const { return m_touchDelegate; }

protected:
    bool m_designResolutionSet = false;
    EGLTouchDelegate* m_touchDelegate = nullptr;
    float m_scale = 1.0f;
    CCSize m_frameSize;
    CCSize m_designResolutionSize;
    CCRect m_viewPort;
    char m_viewName[50];

private:
    // (x, y, w, h) in points to framebuffer pixels, truncated toward zero.
    void toFramebuffer(float x, float y, float w, float h, int box[4]) const;
    // A platform position to the view's coordinates (design points when a
    // design resolution is set).
    CCPoint toViewPoint(float x, float y) const;
    // A new set of the touches that end or are cancelled, taken out of their
    // slots; collecting stops at the first identity not registered.
    CCSet* takeEndingTouches(int count, const int ids[], const float xs[], const float ys[]);
};

} // namespace engine2d
