/*
 * Caches a look-at matrix: the setters only store coordinates and raise the dirty flag, and locate
 * rebuilds the matrix on its next call before multiplying it onto the current matrix stack.
 */
#include "engine2d/base_nodes/CCCamera.h"

#include "engine2d/support/MatrixStack.h"
#include "engine2d/support/Vector3.h"

namespace engine2d {

CCCamera::CCCamera() { mat4Identity(&m_lookupMatrix); }

void CCCamera::setEyeXYZ(float x, float y, float z)
{
    m_eyeX = x;
    m_eyeY = y;
    m_eyeZ = z;
    m_dirty = true;
}

void CCCamera::setCenterXYZ(float x, float y, float z)
{
    m_centerX = x;
    m_centerY = y;
    m_centerZ = z;
    m_dirty = true;
}

void CCCamera::locate()
{
    // Several moves between draws cost a single rebuild; the up vector has no setter here.
    if (m_dirty) {
        const Vector3 eye { m_eyeX, m_eyeY, m_eyeZ };
        const Vector3 centre { m_centerX, m_centerY, m_centerZ };
        const Vector3 up { m_upX, m_upY, m_upZ };
        mat4LookAt(&m_lookupMatrix, &eye, &centre, &up);
        m_dirty = false;
    }
    matrixStackMultiply(&m_lookupMatrix);
}

} // namespace engine2d
