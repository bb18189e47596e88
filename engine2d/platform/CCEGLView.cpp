/*
 * Implements the platform view by forwarding to the shared GL surface, which may be absent: each
 * call that needs the surface looks it up through GLSurface::shared() and, when there is none,
 * does nothing or answers false or a zero size. The tablet and screen-scale answers come from the
 * device profile, not from the surface, so they work before a surface exists.
 */
#include "engine2d/platform/CCEGLView.h"

#include "engine2d/platform/CCDirectorCaller.h"
#include "engine2d/platform/DeviceProfile.h"
#include "engine2d/platform/GLSurface.h"

namespace engine2d {

CCEGLView* CCEGLView::sharedOpenGLView()
{
    // A function-local static is built on the first call and destroyed at process exit; the
    // private constructor makes this the only instance.
    static CCEGLView view;
    return &view;
}

CCEGLView::~CCEGLView() = default;

void CCEGLView::end()
{
    // The director caller is destroyed before the surface is taken out, and a later
    // sharedDirectorCaller call would make a fresh one.
    CCDirectorCaller::destroy();
    if (GLSurface* surface = GLSurface::shared()) {
        surface->removeFromSuperview();
    }
}

bool CCEGLView::isOpenGLReady() { return GLSurface::shared() != nullptr; }

void CCEGLView::swapBuffers()
{
    if (GLSurface* surface = GLSurface::shared()) {
        surface->swapBuffers();
    }
}

void CCEGLView::setIMEKeyboardState(bool open)
{
    GLSurface* surface = GLSurface::shared();
    if (!surface) {
        return;
    }
    if (open) {
        surface->becomeFirstResponder();
    } else {
        surface->resignFirstResponder();
    }
}

bool CCEGLView::isIpad() { return deviceProfile().tablet; }

CCSize CCEGLView::getSize()
{
    GLSurface* surface = GLSurface::shared();
    if (!surface) {
        return CCSize(0.0f, 0.0f);
    }
    // The surface's integer width and height are converted to float here, with no scale factor
    // applied.
    return CCSize(static_cast<float>(surface->getWidth()), static_cast<float>(surface->getHeight()));
}

bool CCEGLView::canSetContentScaleFactor() { return GLSurface::shared() != nullptr; }

void CCEGLView::setContentScaleFactor(float factor)
{
    GLSurface* surface = GLSurface::shared();
    if (!surface) {
        return;
    }
    surface->setContentScaleFactor(factor);
    surface->layoutSubviews();
}

float CCEGLView::getMainScreenScale() { return deviceProfile().contentScale; }

} // namespace engine2d
