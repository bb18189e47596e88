// A drop waiting to happen: which drop of the shared register layer to make
// and where.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/cocoa/CCObject.h"

class DropItemRegisterLayer;

class DropItem : public engine2d::CCObject {
public:
    using Callback = void (DropItemRegisterLayer::*)(const engine2d::CCPoint& point);

    DropItem(Callback callback, DropItemRegisterLayer* target, const engine2d::CCPoint& point)
        : m_callback(callback)
        , m_target(target)
        , m_point(point)
    {
    }

    Callback getCallback() const { return m_callback; }
    DropItemRegisterLayer* getTarget() const { return m_target; }
    const engine2d::CCPoint& getPoint() const { return m_point; }

private:
    Callback m_callback;
    DropItemRegisterLayer* m_target; // the shared layer
    engine2d::CCPoint m_point;
};

// Makes the drop; true when the item, its callback and its target exist
// and the drop was made.
bool triggerDropItem(DropItem* item);
