// The title over the main menu's water, and an inner layer that its owner,
// the start menu, places on itself.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class LogoWaveLayer : public engine2d::CCLayer {
public:
    static constexpr int kInnerLayerZ = 1;
    static constexpr int kInnerLayerTag = 998;

    LogoWaveLayer() = default;
    ~LogoWaveLayer() override;

    // Autoreleased; null when the initialiser fails.
    static LogoWaveLayer* create();

    // The title picture, and a new empty inner layer that is not added here.
    bool init() override;

    // Kept (retained), so that it cannot go before its owner adds it.
    virtual engine2d::CCLayer* getInnerLayer() const { return m_innerLayer; }
    virtual void setInnerLayer(engine2d::CCLayer* layer);

    void addInnerLayerTo(engine2d::CCNode* node);

private:
    engine2d::CCLayer* m_innerLayer = nullptr; // retained
};
