// The visible part of the GL view in points, and the anchor points on its
// edges by which screens place their elements. Main thread only.
//
// Each value is computed once, at the first call that finds its tested
// coordinate non-zero, and served unchanged afterwards: the visible rect does
// not change after start-up.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"

namespace engine2d {

class VisibleRect {
public:
    // The GL view's visible rect; a zero-width answer is asked again next time.
    static CCRect getVisibleRect();

    static CCPoint center();
    static CCPoint top();
    static CCPoint rightTop();
    static CCPoint right();
    static CCPoint rightBottom();
    static CCPoint bottom();
    static CCPoint leftBottom();
    static CCPoint left();
    static CCPoint leftTop();

    // Forgets every computed value, so that the next calls read the view
    // again: for a view given another frame size, as when a test switches
    // between the phone and the tablet.
    static void forget();
};

} // namespace engine2d
