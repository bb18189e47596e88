// The stage's backdrop in the game scene: one full-screen picture chosen by
// the stage number, laid under everything else in the scene's root node, and
// the stage's background music, which starts when the layer is initialised.
// Other parts of the scene read its stage number (the pause overlay picks
// its blurred picture by it) and pulse it.
#pragma once

#include "engine2d/layers_scenes_transitions_nodes/CCLayer.h"

class GameBackgroundLayerBase : public engine2d::CCLayer {
public:
    // The picture inside the layer.
    static constexpr int kImageZ = -2;
    static constexpr int kImageTag = 990;
    // The storm's swell: the scale the layer reaches and the seconds it
    // takes to get there, and as long to come back.
    static constexpr float kPulseScale = 1.006f;
    static constexpr float kPulseSeconds = 0.25f;

    GameBackgroundLayerBase() = default;
    ~GameBackgroundLayerBase() override;

    // 0 until initialised.
    virtual int getStage() const { return m_stage; }
    virtual void setStage(int stage) { m_stage = stage; }
    virtual engine2d::CCObject* getHeldObject() const { return m_heldObject; }
    // Retains the new object and releases the old one.
    virtual void setHeldObject(engine2d::CCObject* object);

    // The layer's picture and music for the stage; false when the layer
    // cannot initialise. A missing picture is reported and leaves the layer
    // empty: the stage is still played.
    bool initWithStage(int stage);
    // "bj0<stage>_01.png", unscaled, its lower-left corner at the layer's.
    void addBackgroundImage(int stage);
    // Looped: stage 1 "music_1.mp3", 2 "music_6.mp3", 3 "music_3.mp3"; any
    // other stage leaves the music as it is.
    void playStageMusic(int stage);
    // The unused textures are let go of while the layer still holds its
    // picture, so the picture stays cached for the next scene of the stage;
    // then the layer leaves its parent.
    void removeAndPurge(bool cleanup);
    // The lightning's swell: a little larger, then back to its size. A
    // pulse that comes while one runs starts afresh from the full size, so
    // storms never leave the sea grown.
    void pulse();

private:
    int m_stage = 0;
    engine2d::CCObject* m_heldObject = nullptr; // retained
};
