// A framework scene that writes down the control callbacks it receives.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "engine2d/cocoa/CCArray.h"
#include "engine2d/cocoa/CCString.h"
#include "framework/QNSceneWithSessionController.h"

namespace velorin_test {

// Turns every control callback into one text line appended to log, in arrival order, so a test can
// compare the whole sequence with one vector of expected strings.
class ControlRecordingScene : public QNSceneWithSessionController {
public:
    void controlMoved(QNControl*, const engine2d::CCPoint& movement) override
    {
        log.push_back("moved " + text(movement));
    }
    void controlBegan(QNControl*, const engine2d::CCPoint& point) override
    {
        log.push_back("began " + text(point));
    }
    void controlBeganWithPoints(QNControl*, engine2d::CCArray* points) override
    {
        std::string line = "points";
        // Appended piece by piece: GCC 12 warns about " " + std::string (-Wstringop-overflow).
        for (unsigned i = 0; i < points->count(); ++i) {
            line += ' ';
            // Each element is read as a CCString; in the swipe tests these hold one touch as
            // "{x,y}" text, so a single touch gives "points {240.000000,160.000000}".
            line += static_cast<engine2d::CCString*>(points->objectAtIndex(i))->getCString();
        }
        log.push_back(line);
    }
    void controlEnded(QNControl*, const engine2d::CCPoint& point) override
    {
        log.push_back("ended " + text(point));
    }

    static std::string text(const engine2d::CCPoint& point)
    {
        char buffer[64];
        // %g drops trailing zeros, so (250, 170) prints as "250,170"; snprintf never writes past
        // the 64-byte buffer.
        std::snprintf(buffer, sizeof buffer, "%g,%g", point.x, point.y);
        return buffer;
    }

    // One entry per callback, oldest first; tests read and compare it directly.
    std::vector<std::string> log;
};

} // namespace velorin_test
