// A layer that claims every touch at its priority and counts them: put under
// a panel, it shows whether the panel let a touch through.
#pragma once

#include "engine2d/CCDirector.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"
#include "engine2d/touch_dispatcher/CCTouchDispatcher.h"

namespace velorin_test {

class TouchCounter : public engine2d::CCLayer {
public:
    explicit TouchCounter(int priority)
        : m_priority(priority)
    {
        init();
        setTouchEnabled(true);
    }
    void registerWithTouchDispatcher() override
    {
        engine2d::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_priority, true);
    }
    bool ccTouchBegan(engine2d::CCTouch*, void*) override
    {
        ++touches;
        return true;
    }
    int touches = 0;

private:
    int m_priority;
};

} // namespace velorin_test
