// The engine's GL view on this platform: one per process, presenting through
// the shared GL surface and answering the questions about the device (tablet
// or phone, screen scale) from the device profile.
#pragma once

#include "engine2d/platform/CCEGLViewProtocol.h"

namespace engine2d {

class CCEGLView : public CCEGLViewProtocol {
public:
    // Made on first use; lives until the process ends.
    static CCEGLView* sharedOpenGLView();

    ~CCEGLView() override;

    // Ends the frame driver's director caller and takes the surface out of
    // the window, which ends the run loop.
    void end() override;
    // True while a GL surface exists.
    bool isOpenGLReady() override;
    void swapBuffers() override;
    // The surface never takes the keyboard, so opening it does nothing.
    void setIMEKeyboardState(bool open) override;
    bool isIpad() override;
    // The surface's size in points.
    CCSize getSize() override;
    bool canSetContentScaleFactor() override;
    // Sets the surface's scale and lays it out again; the view's own scale
    // field is left as it is.
    void setContentScaleFactor(float factor) override;
    float getMainScreenScale() override;

private:
    CCEGLView() = default;
};

} // namespace engine2d
