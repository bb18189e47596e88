// A node's optional camera: an eye, a centre and an up direction whose look-at
// matrix is applied to the model-view matrix after the node's own transform.
#pragma once

#include "engine2d/cocoa/CCObject.h"
#include "engine2d/support/Matrix4.h"

namespace engine2d {

class CCCamera : public CCObject {
public:
    // The eye sits just above the centre, looking down the z axis.
    CCCamera();

    void setEyeXYZ(float x, float y, float z);
    void setCenterXYZ(float x, float y, float z);
    // True while a moved eye or centre waits for the next locate.
    bool isDirty() const { return m_dirty; }

    // Multiplies the current model-view matrix by the look-at matrix,
    // rebuilding that first when the eye or centre moved.
    void locate();

private:
    float m_eyeX = 0.0f;
    float m_eyeY = 0.0f;
    float m_eyeZ = 1.1920929e-7f;
    float m_centerX = 0.0f;
    float m_centerY = 0.0f;
    float m_centerZ = 0.0f;
    float m_upX = 0.0f;
    float m_upY = 1.0f;
    float m_upZ = 0.0f;
    bool m_dirty = false;
    Matrix4 m_lookupMatrix;
};

} // namespace engine2d
