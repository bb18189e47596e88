/*
 * Redirects drawing into the grabber's frame buffer between beforeRender and afterRender. The two
 * calls must be paired, because afterRender restores the binding and clear colour that
 * beforeRender saved.
 */
#include "engine2d/misc_nodes/CCGrabber.h"

#include "engine2d/shaders/ccQuadQueue.h"

namespace engine2d {

void CCGrabber::beforeRender(CCTexture2D* /*texture*/)
{
    // Flushed first so that quads queued earlier land in the previous buffer.
    ccQuadQueueFlush();
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_previousFrameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_frameBuffer);
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_savedClearColor);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void CCGrabber::afterRender(CCTexture2D* /*texture*/)
{
    // Flushed before rebinding so that quads still queued land in the grabbed buffer.
    ccQuadQueueFlush();
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_previousFrameBuffer));
    glClearColor(m_savedClearColor[0], m_savedClearColor[1], m_savedClearColor[2], m_savedClearColor[3]);
}

} // namespace engine2d
