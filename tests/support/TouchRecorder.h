// Stands where the touch dispatcher stands and writes down every touch set
// the GL view hands over: the phase and, for each touch, its slot id and its
// current and previous view points (sorted by slot id).
#pragma once

#include "engine2d/cocoa/CCSet.h"
#include "engine2d/touch_dispatcher/CCTouch.h"
#include "engine2d/touch_dispatcher/EGLTouchDelegate.h"

#include <algorithm>
#include <string>
#include <vector>

namespace velorin_test {

class TouchRecorder : public engine2d::EGLTouchDelegate {
public:
    struct Touch {
        int id;
        float x, y;
        float previousX, previousY;
    };
    struct Event {
        std::string phase; // "began", "moved", "ended", "cancelled"
        std::vector<Touch> touches;
        std::vector<int> ids() const
        {
            std::vector<int> result;
            for (const Touch& touch : touches) {
                result.push_back(touch.id);
            }
            return result;
        }
    };

    void touchesBegan(engine2d::CCSet* touches, void*) override { record("began", touches); }
    void touchesMoved(engine2d::CCSet* touches, void*) override { record("moved", touches); }
    void touchesEnded(engine2d::CCSet* touches, void*) override { record("ended", touches); }
    void touchesCancelled(engine2d::CCSet* touches, void*) override { record("cancelled", touches); }

    std::vector<Event> events;

private:
    void record(const char* phase, engine2d::CCSet* touches)
    {
        Event event { phase, {} };
        for (engine2d::CCObject* object : *touches) {
            auto* touch = static_cast<engine2d::CCTouch*>(object);
            event.touches.push_back({ touch->getId(), touch->getViewPoint().x, touch->getViewPoint().y,
                touch->getPreviousViewPoint().x, touch->getPreviousViewPoint().y });
        }
        std::sort(event.touches.begin(), event.touches.end(),
            [](const Touch& a, const Touch& b) { return a.id < b.id; });
        events.push_back(std::move(event));
    }
};

} // namespace velorin_test
