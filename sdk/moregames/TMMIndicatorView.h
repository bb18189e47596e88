// The more-games panel's busy indicator: a dimmed rounded square with a
// spinning ring of dots, running from the moment it is made.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class TMMIndicatorView : public engine2d::CCLayerColor {
public:
    // Autoreleased; 150 points square on a tablet, 75 on a phone.
    static TMMIndicatorView* create(bool isPad);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return m_animating; }

private:
    bool init(bool isPad);

    engine2d::CCNode* m_ring = nullptr;
    bool m_animating = false;
};
