// The game scene's banner tip: at the end of a round a golden banner with
// the trophy on it crosses the screen from left to right, a third of the
// way down, and goes. Each call starts a banner of its own.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CObject.h"

class IntegralSprite;

class GameSceneTipLayer : public engine2d::CObject {
public:
    static constexpr const char* kBannerFile = "zeltji_bg.png";
    static constexpr const char* kEmblemFrame = "zeltji.png";
    // The layer is ready this long after it is made.
    static constexpr float kReadySeconds = 180.0f;
    static constexpr float kCrossingSeconds = 3.0f;
    static constexpr float kTabletCrossingSeconds = 4.0f;

    // Autoreleased and initialised.
    static GameSceneTipLayer* create();

    bool init() override;
    void showTip();
    // Kept for the scene's return from an ad; the banner needs nothing then.
    void updateTip() { }

    bool isReady() const { return m_ready; }
    // The latest banner, while it crosses.
    IntegralSprite* getBanner() const { return m_banner; }

private:
    void becomeReady(float dt);
    void removeBanner(engine2d::CCNode* banner);

    bool m_ready = false;
    IntegralSprite* m_banner = nullptr; // a child while it crosses
};
