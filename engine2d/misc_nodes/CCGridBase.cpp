/*
 * Lets a node be drawn into a texture and then redrawn through a grid. beforeDraw saves the
 * director's projection, switches to a 2D projection and starts the grabber; the node then draws.
 * afterDraw stops the grabber, restores the projection and the target's camera, binds the texture
 * and calls the concrete blit. The texture and grabber are retained and are released by the
 * destructor.
 */
#include "engine2d/misc_nodes/CCGridBase.h"

#include <GLES2/gl2.h>

#include "engine2d/base_nodes/CCCamera.h"
#include "engine2d/base_nodes/CCNode.h"
#include "engine2d/misc_nodes/CCGrabber.h"
#include "engine2d/shaders/ccGLStateCache.h"
#include "engine2d/shaders/ccQuadQueue.h"
#include "engine2d/support/MatrixStack.h"
#include "engine2d/textures/CCTexture2D.h"

namespace engine2d {

CCGridBase::~CCGridBase()
{
    if (m_texture) {
        m_texture->release();
    }
    if (m_grabber) {
        m_grabber->release();
    }
}

void CCGridBase::setTexture(CCTexture2D* texture) { setRetained(m_texture, texture); }
void CCGridBase::setGrabber(CCGrabber* grabber) { setRetained(m_grabber, grabber); }

void CCGridBase::set2DProjection()
{
    ccQuadQueueFlush();
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize window = director->getWinSizeInPixels();
    const float scale = director->getContentScaleFactor();
    // Example: a 480x320 size at scale 2 gives a 960x640 viewport and ortho range.
    const float width = window.width * scale;
    const float height = window.height * scale;
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));

    matrixStackMode(GL_PROJECTION);
    matrixStackLoadIdentity();
    Matrix4 ortho;
    mat4Orthographic(&ortho, 0, width, 0, height, -1, 1);
    matrixStackMultiply(&ortho);
    matrixStackMode(GL_MODELVIEW);
    matrixStackLoadIdentity();
    ccGLProjectionChanged();
}

void CCGridBase::beforeDraw()
{
    m_savedProjection = CCDirector::sharedDirector()->getProjection();
    set2DProjection();
    if (m_grabber) {
        m_grabber->beforeRender(m_texture);
    }
}

void CCGridBase::afterDraw(CCNode* target)
{
    if (m_grabber) {
        m_grabber->afterRender(m_texture);
    }
    CCDirector::sharedDirector()->setProjection(m_savedProjection);

    CCCamera* camera = target ? target->getCamera() : nullptr;
    // A dirty camera is applied between translations to and from the anchor, so its transform is
    // taken about the anchor point.
    if (camera && camera->isDirty()) {
        const CCPoint anchor = target->getAnchorPointInPoints();
        matrixStackTranslate(anchor.x, anchor.y, 0);
        camera->locate();
        matrixStackTranslate(-anchor.x, -anchor.y, 0);
    }
    // Bound before blit so that the grid draws with the grabbed picture.
    if (m_texture) {
        ccGLBindTexture2D(m_texture->getName());
    }
    blit();
}

} // namespace engine2d
