// What a control tells its delegate (the current framework scene), with
// points in GL coordinates.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {
class CCArray;
}

class QNControl;

class QNControlDelegate {
public:
    virtual ~QNControlDelegate() = default;

    // How far the first touch moved.
    virtual void controlMoved(QNControl* control, const engine2d::CCPoint& movement) = 0;
    // Where the first touch began.
    virtual void controlBegan(QNControl* control, const engine2d::CCPoint& point) = 0;
    // Every began touch as a "{x,y}" string, in touch-set order.
    virtual void controlBeganWithPoints(QNControl* control, engine2d::CCArray* points) = 0;
    // Where the first touch ended or was cancelled.
    virtual void controlEnded(QNControl* control, const engine2d::CCPoint& point) = 0;
};
