// Dropped energy: a particle swirl flies from where the golden trout died
// to the bottom of the screen and charges the laser on arrival, less on
// stages that multiply the coins. Outside a game scene nothing flies.
#pragma once

#include "engine2d/cocoa/CCGeometry.h"
#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class DropEnergy : public engine2d::CCLayer {
public:
    static constexpr float kPhoneSpeed = 120;
    static constexpr float kPadSpeed = 240;
    // The share of the laser's energy unit one drop gives.
    static constexpr float kEnergyShare = 0.2f;
    static constexpr float kSparkleFrameSeconds = 0.08f;

    // Autoreleased.
    static DropEnergy* create(const engine2d::CCPoint& point);

    virtual void onArrive();

private:
    bool initAt(const engine2d::CCPoint& point);

    engine2d::CCPoint m_target;
};
