// One touch as the engine sees it: the slot (0 to 4) it occupies and its
// current and previous points in view coordinates (points, origin top-left,
// y downwards). Receivers turn view points into GL points through the director.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

namespace engine2d {

class CCTouch : public CCObject {
public:
    int getId() const { return m_id; }
    const CCPoint& getViewPoint() const { return m_point; }
    const CCPoint& getPreviousViewPoint() const { return m_previousPoint; }

    // The current point becomes the previous one.
    void setTouchPoint(int id, float x, float y)
    {
        m_id = id;
        m_previousPoint = m_point;
        m_point = CCPoint(x, y);
    }

private:
    int m_id = 0;
    CCPoint m_point;
    CCPoint m_previousPoint;
};

} // namespace engine2d
