// A frame-by-frame animation from prepared frame sprites: every frame
// interval the layer shows the next frame as a new sprite copied from the
// frame sprite (its texture rectangle, opacity, colour, position, scale,
// anchor and blending). It loops until removed, or, with a play count, plays
// that many passes and removes itself. A layer given no frames removes
// itself at its first frame in the scene.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

namespace engine2d {
class CCArray;
class CCSprite;
}

class CSpriteAnimationLayer : public engine2d::CCLayer {
public:
    // frames: CCSprite objects, retained.
    CSpriteAnimationLayer(engine2d::CCArray* frames, float frameInterval);
    ~CSpriteAnimationLayer() override;

    virtual float getFrameInterval() const { return m_frameInterval; }
    virtual void setFrameInterval(float interval) { m_frameInterval = interval; }
    // Passes completed so far.
    virtual int getPassCount() const { return m_passes; }
    virtual void setPassCount(int passes) { m_passes = passes; }

    // Plays n passes, then the layer removes itself.
    void initWithValue(int n);
    // Red in the low byte, then green, blue and the opacity in the high
    // byte; seen from the next frame on.
    void setColorOpacity(unsigned int packed);
    // Shows a copy of the frame sprite as the current sprite.
    void showFrame(engine2d::CCSprite* frame);

    void update(float dt) override;

private:
    void removeSelf();

    float m_frameInterval = 0;
    int m_passes = 0;
    engine2d::CCArray* m_frames = nullptr; // retained
    engine2d::CCSprite* m_current = nullptr; // a child
    unsigned int m_frameCount = 0;
    unsigned int m_nextIndex = 0;
    float m_elapsed = 0;
    bool m_loopForever = true;
    int m_playsLeft = 0;
};
