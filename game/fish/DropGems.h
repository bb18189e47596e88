// A dropped gem: it spins on its way from where the gem fish died to the
// gem counter, and adds its gems to the main player on arrival. Outside a
// game scene nothing flies and nothing is added.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class DropGems : public engine2d::CCLayer {
public:
    static constexpr float kPhoneSpeed = 120;
    static constexpr float kPadSpeed = 220;
    static constexpr float kGemScale = 0.8f;
    static constexpr float kSpinFrameSeconds = 0.08f;
    static constexpr float kSparkleFrameSeconds = 0.1f;

    // Null point: the centre of the screen. Autoreleased.
    static DropGems* create(const engine2d::CCPoint* point, int count = 1);

    int getCount() const { return m_count; }
    // The gems are added; a sparkle at the counter; the drop goes.
    virtual void onArrive();

private:
    bool initAt(const engine2d::CCPoint& point, int count);

    int m_count = 1;
    engine2d::CCPoint m_target;
};
